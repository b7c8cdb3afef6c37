// Reading and writing binary property lists: our codec against libplist, on the shape of
// Tidewick's data file, a keyed archive of folders that each hold 500 item records.
//
// Before timing anything the program builds the archives in memory, writes the largest with our
// writer to a file (--data=PATH, default bench_plist_data.bplist in the working folder) and reads
// that file back; every benchmark then works on the same bytes. It also checks that libplist reads
// our file with the same object count and that we read libplist's output as the value we wrote,
// so the two codecs are known to do the same work.

#include "BinaryPlist.h"
#include "BinaryPlistView.h"
#include "PlistValue.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int ItemsPerFolder = 500;
constexpr int ParseItems = 100000; // 200 folders: about the size of a large data file
std::string g_dataPath = "bench_plist_data.bplist";
double g_peerLimit = 0; // processor seconds one libplist write may take; 0: no limit

[[noreturn]] void die(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "bench_plist: %s%s%s\n", what, detail.isEmpty() ? "" : ": ", qUtf8Printable(detail));
    std::exit(1);
}

// A small deterministic generator, so every run times the same file.
class Random
{
public:
    std::uint64_t next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return m_state >> 17;
    }

private:
    std::uint64_t m_state = 0x5eed;
};

// Keeps the archive's $objects array: appending answers the UID that refers to the object.
class ObjectTable
{
public:
    ObjectTable() { m_objects.append(PlistValue::string(u"$null"_s)); }

    PlistValue add(const PlistValue &object)
    {
        m_objects.append(object);
        return PlistValue::uid(std::uint64_t(m_objects.size() - 1));
    }
    PlistValue addClass(const QString &name, const QStringList &superclasses)
    {
        PlistArray classes{PlistValue::string(name)};
        for (const QString &super : superclasses)
            classes.append(PlistValue::string(super));
        return add(PlistValue::dictionary(
            {{u"$classname"_s, PlistValue::string(name)}, {u"$classes"_s, PlistValue::array(classes)}}));
    }
    void set(const PlistValue &uid, const PlistValue &object) { m_objects[qsizetype(uid.toUid())] = object; }
    PlistArray take() { return std::move(m_objects); }

private:
    PlistArray m_objects;
};

// A keyed archive (the layout Foundation's keyed archiver writes) of `items` item records in
// folders of ItemsPerFolder. Each item has a path of about 60 characters that no other item
// shares, two unsigned 64-bit numbers, a counter and three dates archived as date objects.
PlistValue makeArchive(int items)
{
    Random random;
    ObjectTable objects;
    const PlistValue root = objects.add(PlistValue());
    const PlistValue arrayClass = objects.addClass(u"NSMutableArray"_s, {u"NSArray"_s, u"NSObject"_s});
    const PlistValue folderClass = objects.addClass(u"TWFolder"_s, {u"NSObject"_s});
    const PlistValue itemClass = objects.addClass(u"TWItem"_s, {u"NSObject"_s});
    const PlistValue dateClass = objects.addClass(u"NSDate"_s, {u"NSObject"_s});
    const auto date = [&](double seconds) {
        return objects.add(
            PlistValue::dictionary({{u"$class"_s, dateClass}, {u"NS.time"_s, PlistValue::real(seconds)}}));
    };

    PlistArray folders;
    const int folderCount = (items + ItemsPerFolder - 1) / ItemsPerFolder;
    for (int f = 0; f < folderCount; ++f) {
        const QString folderPath =
            u"/home/avery/Archive/Projects-%1/Incoming"_s.arg(f, 3, 10, QLatin1Char('0'));
        PlistArray folderItems;
        const int first = f * ItemsPerFolder;
        const int last = std::min(items, first + ItemsPerFolder);
        for (int i = first; i < last; ++i) {
            const std::uint64_t r = random.next();
            const double made = 300000000.0 + double(r % 400000000);
            const PlistValue path = objects.add(
                PlistValue::string(folderPath + u"/report-%1-%2.pdf"_s.arg(i, 7, 10, QLatin1Char('0'))
                                                    .arg(r % 1000000, 6, 16, QLatin1Char('0'))));
            PlistDictionary item;
            item.reserve(9);
            item.append(u"$class"_s, itemClass);
            item.append(u"path"_s, path);
            item.append(u"fnum"_s, PlistValue::unsignedInteger(0x100000000ULL + std::uint64_t(i) * 7919));
            item.append(u"size"_s, PlistValue::unsignedInteger(r % 5000000000ULL));
            item.append(u"hits"_s, PlistValue::integer(std::int64_t(r % 50), 4));
            item.append(u"cdat"_s, date(made));
            item.append(u"mdat"_s, date(made + double(r % 86400000)));
            item.append(u"idat"_s, date(made + double(r % 3600) + 0.25));
            folderItems.append(objects.add(PlistValue::dictionary(std::move(item))));
        }
        const PlistValue itemArray = objects.add(PlistValue::dictionary(
            {{u"$class"_s, arrayClass}, {u"NS.objects"_s, PlistValue::array(std::move(folderItems))}}));
        const PlistValue name = objects.add(PlistValue::string(folderPath));
        folders.append(objects.add(PlistValue::dictionary(
            {{u"$class"_s, folderClass}, {u"path"_s, name}, {u"items"_s, itemArray}})));
    }
    objects.set(root, PlistValue::dictionary({{u"$class"_s, arrayClass},
                                              {u"NS.objects"_s, PlistValue::array(std::move(folders))}}));

    return PlistValue::dictionary({{u"$version"_s, PlistValue::integer(100000)},
                                   {u"$archiver"_s, PlistValue::string(u"NSKeyedArchiver"_s)},
                                   {u"$top"_s, PlistValue::dictionary({{u"root"_s, root}})},
                                   {u"$objects"_s, PlistValue::array(objects.take())}});
}

struct LibplistTree
{
    plist_t root = nullptr;
    ~LibplistTree() { plist_free(root); }
};

// One archive in all the forms the benchmarks need, made once per size.
struct Fixture
{
    int items = 0;
    PlistValue value;
    QByteArray bytes; // our writer's output
    std::unique_ptr<LibplistTree> tree;
};

Fixture &fixture(int items, bool withLibplistTree = false)
{
    static std::map<int, Fixture> fixtures;
    Fixture &f = fixtures[items];
    if (f.items == 0) {
        f.items = items;
        f.value = makeArchive(items);
        const Result<QByteArray> bytes = BinaryPlist::write(f.value);
        if (!bytes.ok())
            die("our writer failed", bytes.error());
        f.bytes = *bytes;
    }
    if (withLibplistTree && !f.tree) {
        f.tree = std::make_unique<LibplistTree>();
        plist_from_bin(f.bytes.constData(), uint32_t(f.bytes.size()), &f.tree->root);
        if (!f.tree->root)
            die("libplist could not read our file");
    }
    return f;
}

qsizetype archivedObjectCount(const PlistValue &archive)
{
    return archive.toDictionary().value(u"$objects"_s).toArray().size();
}

// Writes the parse file with our writer, reads it back from disk, and checks that both codecs
// read it and that we read what libplist writes.
void prepare()
{
    Fixture &f = fixture(ParseItems);
    QFile file(QString::fromStdString(g_dataPath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(f.bytes) != f.bytes.size())
        die("cannot write the data file", file.errorString());
    file.close();
    if (!file.open(QIODevice::ReadOnly))
        die("cannot read the data file back", file.errorString());
    f.bytes = file.readAll();
    std::fprintf(stderr, "bench_plist: %s: %d items, %lld objects, %.1f MB\n", g_dataPath.c_str(), f.items,
                 static_cast<long long>(archivedObjectCount(f.value)), double(f.bytes.size()) / 1e6);

    const Result<PlistValue> ours = BinaryPlist::read(f.bytes);
    if (!ours.ok())
        die("our reader refused our file", ours.error());
    if (*ours != f.value)
        die("our reader read another value than we wrote");

    fixture(ParseItems, true);
    plist_t objects = plist_dict_get_item(f.tree->root, "$objects");
    if (!objects || qsizetype(plist_array_get_size(objects)) != archivedObjectCount(f.value))
        die("libplist read another number of objects than we wrote");

    Fixture &small = fixture(5000, true);
    char *out = nullptr;
    uint32_t length = 0;
    plist_to_bin(small.tree->root, &out, &length);
    const Result<PlistValue> theirs = BinaryPlist::read(QByteArray(out, qsizetype(length)));
    plist_to_bin_free(out);
    if (!theirs.ok())
        die("our reader refused libplist's output", theirs.error());
    if (*theirs != small.value)
        die("our reader read libplist's output as another value than was written");
}

// Both codecs build and free trees of a million small allocations, and how fast malloc serves
// them depends on what was freed before: a heap full of freed chunks is slower to allocate from
// than a trimmed one. Every iteration therefore starts from a trimmed heap (untimed), so neither
// codec is timed on its own or the other's leftovers.
void trimHeap(benchmark::State &state)
{
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

void setCounters(benchmark::State &state, const Fixture &f)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * f.bytes.size());
    state.SetItemsProcessed(std::int64_t(state.iterations()) * f.items);
    state.counters["items"] = f.items;
    state.counters["MB"] = double(f.bytes.size()) / 1e6;
}

void parseOurs(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        trimHeap(state);
        Result<PlistValue> value = BinaryPlist::read(f.bytes);
        if (!value.ok())
            state.SkipWithError("our reader failed");
        benchmark::DoNotOptimize(value);
    }
    setCounters(state, f);
}

// The reader the database load uses: every object the top leads to is read and checked as the
// tree reader checks it (text included), and is then read where it lies, so nothing is built.
// libplist, like the tree reader above, builds a tree of every value, which this one never does:
// the two rows differ in what they leave behind, not in what they check.
void parseInPlace(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        trimHeap(state);
        BinaryPlistView view(f.bytes);
        if (!view.open() || !view.check())
            state.SkipWithError("our in-place reader failed");
        benchmark::DoNotOptimize(view);
    }
    setCounters(state, f);
}

void parseLibplist(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        trimHeap(state);
        plist_t root = nullptr;
        plist_from_bin(f.bytes.constData(), uint32_t(f.bytes.size()), &root);
        if (!root)
            state.SkipWithError("libplist's reader failed");
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
    setCounters(state, f);
}

void writeOurs(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        trimHeap(state);
        Result<QByteArray> bytes = BinaryPlist::write(f.value);
        if (!bytes.ok())
            state.SkipWithError("our writer failed");
        benchmark::DoNotOptimize(bytes);
    }
    setCounters(state, f);
}

double threadSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// libplist's writer is quadratic: 200,000 items take it about as many seconds as ours takes
// milliseconds. With --peer-limit=SECONDS a write that has used that much processor time is
// given up: the program prints "write/libplist/N: over SECONDS s" and exits with 3, which tells
// the caller a lower bound rather than a time.
class PeerLimit
{
public:
    explicit PeerLimit(int items)
    {
        if (g_peerLimit <= 0)
            return;
        pthread_getcpuclockid(pthread_self(), &m_clock);
        const double start = threadSeconds(m_clock);
        m_watch = std::thread([this, items, start] {
            std::unique_lock lock(m_mutex);
            while (!m_done) {
                m_wake.wait_for(lock, std::chrono::milliseconds(100));
                if (!m_done && threadSeconds(m_clock) - start > g_peerLimit) {
                    std::printf("write/libplist/%d: over %g s\n", items, g_peerLimit);
                    std::fflush(stdout);
                    std::_Exit(3);
                }
            }
        });
    }
    ~PeerLimit()
    {
        if (!m_watch.joinable())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_watch.join();
    }

private:
    clockid_t m_clock{};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watch;
};

void writeLibplist(benchmark::State &state)
{
    const Fixture &f = fixture(int(state.range(0)), true);
    for (auto _ : state) {
        trimHeap(state);
        char *out = nullptr;
        uint32_t length = 0;
        const PeerLimit limit(f.items);
        plist_to_bin(f.tree->root, &out, &length);
        if (!out)
            state.SkipWithError("libplist's writer failed");
        benchmark::DoNotOptimize(out);
        plist_to_bin_free(out);
    }
    setCounters(state, f);
}

// libplist's writer grows faster than linearly, so by default the comparison stops at 20,000
// items; ours also runs on 100,000 and 200,000 to show that its time per item stays flat.
// --write-sizes=LIST runs both writers at the sizes listed (bench/compare.sh compares them up to
// 200,000 items).
BENCHMARK(parseOurs)->Name("parse/ours")->Arg(20000)->Arg(ParseItems)->Unit(benchmark::kMillisecond);
BENCHMARK(parseInPlace)->Name("parse/in-place")->Arg(20000)->Arg(ParseItems)->Unit(benchmark::kMillisecond);
BENCHMARK(parseLibplist)->Name("parse/libplist")->Arg(20000)->Arg(ParseItems)->Unit(benchmark::kMillisecond);

void registerWriters(const std::vector<int> &ours, const std::vector<int> &theirs)
{
    auto *mine = benchmark::RegisterBenchmark("write/ours", writeOurs)->Unit(benchmark::kMillisecond);
    for (const int items : ours)
        mine->Arg(items);
    auto *peer = benchmark::RegisterBenchmark("write/libplist", writeLibplist)
                     ->Unit(benchmark::kMillisecond)
                     ->MinTime(0.1);
    for (const int items : theirs)
        peer->Arg(items);
}

// "5000,50000,200000" as sizes; empty when any of them is not a positive number.
std::vector<int> sizesOf(const char *list)
{
    std::vector<int> sizes;
    for (const QString &part : QString::fromLatin1(list).split(u',')) {
        bool ok = false;
        const int items = part.toInt(&ok);
        if (!ok || items <= 0)
            return {};
        sizes.push_back(items);
    }
    return sizes;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<int> ourSizes = {5000, 10000, 20000, 100000, 200000};
    std::vector<int> theirSizes = {5000, 10000, 20000};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--data=", 7) == 0) {
            g_dataPath = argv[i] + 7;
        } else if (std::strncmp(argv[i], "--peer-limit=", 13) == 0) {
            g_peerLimit = std::atof(argv[i] + 13);
        } else if (std::strncmp(argv[i], "--write-sizes=", 14) == 0) {
            ourSizes = theirSizes = sizesOf(argv[i] + 14);
            if (ourSizes.empty()) {
                std::fprintf(stderr,
                             "bench_plist: --write-sizes wants numbers of items, such as 5000,50000\n");
                return 2;
            }
        } else {
            std::fprintf(stderr,
                         "bench_plist: unknown argument %s (besides the --benchmark_* ones, "
                         "only --data=PATH, --write-sizes=LIST and --peer-limit=SECONDS)\n",
                         argv[i]);
            return 2;
        }
    }
    registerWriters(ourSizes, theirSizes);
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
