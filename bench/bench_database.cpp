// The folder database at the size of a large one: 200 watched folders with 500 items each
// (100,000 items). Saving, loading, and the test for unsaved changes.
//
//   bench_database [benchmark options]     run the benchmarks
//   bench_database --write FILE            write the database and exit (for the peer comparison)
//   bench_database --load FILE             load it once and exit (for measuring peak memory)
//   bench_database --save FILE OUT         load FILE, save it to OUT once and exit (for profiling
//                                          the save alone, e.g. with callgrind's --toggle-collect)

#include "Database.h"
#include "FolderList.h"
#include "Keys.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

// The fixture, --write and the item counter all use this one size, so the benchmarks and the file
// handed to the peer comparison describe the same database.
constexpr int FolderCount = 200;
constexpr int ItemsPerFolder = 500;

// Builds the 200 folders in memory and also writes them to databasePath, so BM_Save starts from
// the in-memory list while BM_Load and --write use the file.
struct Fixture
{
    QTemporaryDir home;
    Database::Folders folders;
    QString databasePath;

    Fixture()
    {
        // HOME is pointed at the temporary directory before any folder is made, and each folder is
        // made relative to it, so the database's references stay inside a directory that is
        // removed with the fixture.
        qputenv("HOME", QFile::encodeName(home.path()));
        for (int f = 0; f < FolderCount; ++f) {
            // Each path holds spaces and a non-ASCII dash, so the saved paths are not plain ASCII
            // text.
            const QString path = home.filePath(QStringLiteral("Watched/Folder %1 – Ablage").arg(f));
            QDir().mkpath(path);
            auto folder = Folder::withPath(path, home.path());
            auto name = Rule::withType(Rule::NameRule);
            name->data().insert(TheNameKey, PlistValue::string(QStringLiteral(".part")));
            folder->rules().append(name);
            Folder::Items items;
            items.reserve(ItemsPerFolder);
            for (int i = 0; i < ItemsPerFolder; ++i) {
                PlistDictionary d;
                d.append(
                    ThePathKey,
                    PlistValue::string(path + QStringLiteral("/document %1 of folder %2.pdf").arg(i).arg(f)));
                // For folder 2, item 3 this gives 2*100000 + 3 + 12345678 = 12545681; with fewer
                // than 100000 items per folder no two items get the same number.
                d.append(TheFnumKey,
                         PlistValue::unsignedInteger(quint64(f) * 100000u + quint64(i) + 12345678u));
                // Item 3 gets 3*7919 + 1024 = 24781 bytes.
                d.append(TheSizeKey, PlistValue::unsignedInteger(quint64(i) * 7919u + 1024u));
                // The creation, modification and other date are 500 seconds apart, and each moves
                // on by one second per item.
                d.append(TheCrDateKey, PlistValue::date(700000000.0 + i));
                d.append(TheMdDateKey, PlistValue::date(700000500.0 + i));
                d.append(TheInDateKey, PlistValue::date(700001000.0 + i));
                d.append(TheHitCountKey, PlistValue::unsignedInteger(quint64(i % 7)));
                items.append(std::make_shared<Item>(std::move(d)));
            }
            folder->setItems(std::move(items));
            folder->data().insert(TheLastOutCountKey, PlistValue::integer(3, 4));
            folder->setDate(QDateTime::currentDateTimeUtc(), TheLastTouchedKey);
            folder->update();
            folders.append(folder);
        }
        databasePath = home.filePath(QStringLiteral("Tidewick.data"));
        Database::writeFile(databasePath, folders);
    }
};

// The function-local static builds the fixture on first use only, so --load and --save never build
// it and every benchmark shares one instance.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Save(benchmark::State &state)
{
    Fixture &f = fixture();
    FolderList list;
    list.setFolderList(f.folders);
    // Every iteration saves over the same file, so the byte count below is the size of the last
    // save times the iterations.
    const QString path = f.home.filePath(QStringLiteral("saved.data"));
    for (auto _ : state) {
        const Status written = list.archiveToFile(path);
        if (!written)
            state.SkipWithError(written.error().toUtf8().constData());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    state.counters["items"] = FolderCount * ItemsPerFolder;
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_Load(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        FolderList list;
        const Status read = list.unarchiveWithFile(f.databasePath);
        if (!read)
            state.SkipWithError(read.error().toUtf8().constData());
        benchmark::DoNotOptimize(list.countOfFolderList());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(f.databasePath).size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ModifiedOnAnUnchangedList(benchmark::State &state)
{
    Fixture &f = fixture();
    FolderList list;
    list.setFolderList(f.folders);
    // The copy is taken once before timing, so every timed modified() call sees a list unchanged
    // since that copy.
    list.makeCopy();
    for (auto _ : state)
        benchmark::DoNotOptimize(list.modified());
    // An inverted, iteration-invariant rate divides the time of one call by FolderCount: a 200 µs
    // call shows as 1 µs per folder.
    state.counters["per_folder_ns"] = benchmark::Counter(
        double(FolderCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ModifiedOnAnUnchangedList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        Fixture &f = fixture();
        // QFile::copy does not overwrite, so an existing target gives exit status 1.
        return QFile::copy(f.databasePath, QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0) {
        FolderList list;
        const Status read = list.unarchiveWithFile(QString::fromLocal8Bit(argv[2]));
        // Relocation and the count run even when the read failed; only the exit status reports
        // that failure.
        list.relocateFolders(Paths::home());
        std::printf("%lld folders\n", static_cast<long long>(list.countOfFolderList()));
        return read ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--save") == 0) {
        FolderList list;
        const Status read = list.unarchiveWithFile(QString::fromLocal8Bit(argv[2]));
        if (!read) {
            std::fprintf(stderr, "%s\n", read.error().toLocal8Bit().constData());
            return 1;
        }
        const Status written = list.archiveToFile(QString::fromLocal8Bit(argv[3]));
        if (!written) {
            std::fprintf(stderr, "%s\n", written.error().toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    // The three modes above are checked first, so their arguments never reach the benchmark
    // library's parser.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
