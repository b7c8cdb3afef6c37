#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class Folder;
class PreviewModel;
class PreviewRun;
class QLabel;
class QListWidget;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;

// The "Preview" tab of the folder information window: what the next check would do with the
// folder's items now, found by a dry run (PreviewRun) when the user asks for it. Rows appear while
// the folder is still being looked through; the pane changes no file and no record.
class PreviewPane : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewPane(QWidget *parent = nullptr);
    ~PreviewPane() override;

    // Forgets the shown preview (stopping one that runs) and previews this folder from now on;
    // nullptr: none.
    void setFolder(std::shared_ptr<const Folder> folder);

    bool isRunning() const;

    PreviewModel *model() const { return m_model; }
    QSortFilterProxyModel *proxy() const { return m_proxy; }
    QTableView *table() const { return m_table; }
    QPushButton *previewButton() const { return m_preview; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *progressLabel() const { return m_progress; }
    QLabel *errorLabel() const { return m_error; }
    QToolButton *notesButton() const { return m_notesButton; }
    QListWidget *notesList() const { return m_notes; }

public slots:
    void startPreview();
    void cancelPreview();

signals:
    // The preview that was started has ended (finished, cancelled or failed).
    void previewFinished();

private:
    void reset();
    void showProgress(qsizetype listed);
    void showResult(bool cancelled, const QString &error, qsizetype listed, qsizetype matched,
                    const QStringList &notes);
    void updateButtons();

    std::shared_ptr<const Folder> m_folder;
    PreviewRun *m_run;
    PreviewModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QPushButton *m_preview;
    QPushButton *m_cancel;
    QLabel *m_progress;
    QLabel *m_error;
    QToolButton *m_notesButton;
    QListWidget *m_notes;
    QTableView *m_table;
};
