#pragma once

// Stand-ins for the desktop services the editor uses: a folder chooser that answers from a
// script, a workspace that records what it was asked to open, a rule sheet that records what it
// was shown, and the permission panel's calls.

#include "FolderChooser.h"
#include "Rule.h"
#include "RuleSheetHost.h"
#include "Workspace.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class ScriptedChooser : public FolderChooser
{
public:
    std::optional<QString> chooseFolder(const FolderChooserRequest &request) override
    {
        requests.append(request);
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }

    QList<std::optional<QString>> answers;
    QList<FolderChooserRequest> requests;
};

class RecordingWorkspace : public Workspace
{
public:
    bool openFile(const QString &path) override
    {
        opened.append(path);
        return true;
    }
    bool showInFileManager(const QString &path) override
    {
        shown.append(path);
        return true;
    }

    QStringList opened;
    QStringList shown;
};

class RecordingSheet : public RuleSheetHost
{
public:
    void beginSheet(const std::shared_ptr<Rule> &r) override
    {
        rule = r;
        open = true;
        ++begun;
    }
    bool commitEditing() override { return fieldsValid; }
    void endSheet(int code) override
    {
        open = false;
        codes.append(code);
    }

    std::shared_ptr<Rule> rule;
    bool open = false;
    bool fieldsValid = true;
    int begun = 0;
    QList<int> codes;
};

struct PanelCall
{
    QString title;
    QString message;
    QString button;
};
