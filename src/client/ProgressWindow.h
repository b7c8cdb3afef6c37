#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The client's small window while a check runs: the folder and the item at hand, a progress bar
// over the items of all folders, and a Cancel button. It only shows; the check runs elsewhere.
class ProgressWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressWindow(const QString &title, QWidget *parent = nullptr);

    void showProgress(qsizetype done, qsizetype total, const QString &currentPath);
    // Cancel was pressed (or the window closed): the button says the check is stopping.
    bool isCancelling() const { return m_cancelling; }
    // Closes the window once the check has ended (closing it before means Cancel).
    void closeForGood();

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cancel();

    QLabel *m_folder;
    QLabel *m_item;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    bool m_cancelling = false;
    bool m_closing = false;
};
