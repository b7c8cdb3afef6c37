#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QTabWidget>

// The application's delegate: it runs the launch sequence and, later, quitting and the checks on
// the settings fields. Its outlets are the controls of the main window it works with; they stay
// empty until the main window is built.
class Kong : public QObject
{
    Q_OBJECT

public:
    struct Outlets
    {
        QPointer<QMainWindow> main; // every alert of start-up, launch and quit attaches to it
        QPointer<QTabWidget> tabv;  // the main window's tabs
        QPointer<QAction> rmen;     // "Check for Update..."
        QPointer<QComboBox> pact;
        QPointer<QComboBox> pule;
        QPointer<QCheckBox> warn; // on while no warning is switched off
        QPointer<QLabel> wart;    // the text beside it
    };

    explicit Kong(QObject *parent = nullptr);

    const Outlets &outlets() const { return m_outlets; }
    void setOutlets(const Outlets &outlets) { m_outlets = outlets; }

    // Called once the main window is built.
    void awakeFromNib();

public slots:
    // Called once the event loop runs.
    void applicationDidFinishLaunching();

private:
    Outlets m_outlets;
};
