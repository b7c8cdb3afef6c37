#pragma once

#include "AlertPresenter.h"

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QSize>

class QCheckBox;
class QLabel;
class QPushButton;

// The alert window. present() fills it in, sizes it to the texts and runs it modally until a
// button is pressed: as a window-modal sheet on the window the alert belongs to when that window
// is visible and shows no other sheet, free-standing and application-modal otherwise.
//
// The window has a designed layout (Design, recorded when it is built, from the widgets' own
// fonts) and every alert shrinks it from there: a short message makes it narrower, down to a
// minimum width, short texts make it lower (never so low that the icon meets the buttons), and
// without a suppression key the check box row goes away. It never grows beyond the design; text that does not
// fit the designed fields is cut off. Coordinates have y growing downwards: the buttons and the check box
// keep their distance from the bottom and the right edge, the message its distance from the top, and the
// informative text its distance from the message.
class AlertPanel : public QDialog, public AlertPresenter
{
    Q_OBJECT

public:
    // Frames of the designed window, in its own coordinates.
    struct Design
    {
        QSize window;
        QRect icon;
        QRect message;
        QRect info;
        QRect checkBox;
        QRect ok;
        QRect cancel;
        QRect help;
        // The narrowest the window may become, and the message field's width at that width.
        int minimumWidth = 0;
        int minHeadWidth = 0;
        // The lowest it may become: the icon clear of the buttons.
        int minimumHeight = 0;
    };

    // Where everything goes for one alert.
    struct Layout
    {
        QSize window;
        QRect icon;
        QRect message;
        QRect info;
        QRect checkBox;
        QRect ok;
        QRect cancel;
        QRect help;
        bool checkBoxVisible = false;
        bool helpVisible = false;
    };

    // The check box sits in a row of this height between the informative text and the buttons;
    // an alert without a suppression key leaves the row out.
    static constexpr int CheckBoxRowHeight = 32;
    // Added to the width a button's title needs, so long titles don't touch the bezel.
    static constexpr int ButtonTitlePadding = 10;

    explicit AlertPanel(QWidget *parent = nullptr);

    AlertAnswer present(const AlertRequest &request) override;

    // Fills the window in and lays it out for the request without showing it.
    void prepare(const AlertRequest &request);
    Layout layoutFor(const AlertRequest &request) const;
    const Design &design() const { return m_design; }

    // The window an alert attached to attachedTo is shown on as a sheet: attachedTo's window when
    // it is visible and has no other window-modal dialog on it (except may be ignored as one);
    // none otherwise.
    static QWidget *sheetParentFor(const QWidget *attachedTo, const QWidget *except = nullptr);

    // True while present() waits for a button.
    bool isRunning() const { return m_running; }

signals:
    // The help button was pressed, with the alert's help number; the alert stays open.
    void helpRequested(int helpNumber);

public slots:
    // Closing the window: the answer that changes nothing (the cancel button when it can be
    // pressed and does not carry the OK title's role, otherwise the OK button).
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildDesign();
    void finish(int code);
    void pressHelp();
    void pressHelpFor(int helpNumber);
    int buttonWidthFor(const QPushButton *button, const QString &title) const;
    QSize textSize(const QLabel *label, const QString &text, int width) const;

    // The object names are the outlet names: "amsg", "ainf", "aflg", "aaok", "aesc", "ahlp".
    QLabel *m_icon = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_info = nullptr;
    QCheckBox *m_flag = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_helpButton = nullptr;

    Design m_design;
    QPointer<QWidget> m_home; // the parent it was made with; restored after a sheet
    int m_code = 1;
    int m_help = 0;
    bool m_okIsCancel = false;
    bool m_running = false;
};
