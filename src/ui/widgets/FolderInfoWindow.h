#pragma once

#include <QWidget>

#include <memory>

class Bert;
class Duck;
class FindingsPane;
class Folder;
class PreviewPane;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Workspace;

// The folder information window: an ordinary window, one per main window, that shows the folder
// selected in the folder table. Its header says where the folder is and what its rules mean; the
// Settings tab changes every setting of the folder through the folder-list controller, so the
// description, Save and the test for unsaved changes see each change at once; the other tabs list
// what the last check found and preview the next one.
class FolderInfoWindow : public QWidget
{
    Q_OBJECT

public:
    enum Tab { SettingsTab = 0, LastCheckTab = 1, PreviewTab = 2 };

    // The controller and bert must outlive the window; the workspace and bert may be null (then a
    // typed "Moved To" folder is taken without questions).
    FolderInfoWindow(Duck &folders, Workspace *workspace, Bert *bert, QWidget *parent = nullptr);

    // Brings the window to the front on the tab.
    void showTab(Tab tab);
    // Shows the Preview tab and starts a preview of the current folder.
    void startPreview();

    QTabWidget *tabs() const { return m_tabs; }
    FindingsPane *findings() const { return m_findings; }
    PreviewPane *preview() const { return m_preview; }
    QLabel *description() const { return m_info; }
    QComboBox *testAllBox() const { return m_testAll; }
    QComboBox *actionBox() const { return m_action; }
    // The "Moved To" folder as a typed path, and the button that chooses it instead.
    QLineEdit *moveToField() const { return m_moveTo; }
    QPushButton *chooseButton() const { return m_choose; }
    QCheckBox *confirmBox() const { return m_confirm; }
    QCheckBox *deepBox() const { return m_deep; }
    QCheckBox *datedBox() const { return m_dated; }
    QDoubleSpinBox *slowBox() const { return m_slow; }

    static QSize defaultSize() { return {760, 580}; }

public slots:
    // Shows the current folder's values (after a change of selection or of the folder).
    void refresh();

private:
    QWidget *buildSettings();
    void folderSelectionChanged();
    void moveToEdited();

    Duck &m_folders;
    Bert *m_bert;
    std::shared_ptr<Folder> m_shown;
    bool m_filling = false;
    bool m_placed = false;
    // While the typed "Moved To" folder is being checked (its questions take the focus away).
    bool m_checkingMoveTo = false;
    QLabel *m_title;
    QLabel *m_path;
    QLabel *m_info;
    QTabWidget *m_tabs;
    QWidget *m_settings = nullptr;
    QComboBox *m_testAll = nullptr;
    QComboBox *m_action = nullptr;
    QLineEdit *m_moveTo = nullptr;
    QPushButton *m_choose = nullptr;
    QCheckBox *m_dated = nullptr;
    QCheckBox *m_confirm = nullptr;
    QCheckBox *m_deep = nullptr;
    QDoubleSpinBox *m_slow = nullptr;
    QLabel *m_lastCheck = nullptr;
    FindingsPane *m_findings;
    PreviewPane *m_preview;
};
