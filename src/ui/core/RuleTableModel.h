#pragma once

#include <QAbstractTableModel>

#include <memory>

class Folder;
class Rule;

// The rule table's rows: the rules of one folder (the folder selected in the folder table), in
// their order. Column 0 ("ison") is the rule's check box, column 1 ("info") its label.
//
// Rules are added and removed through the model so the views hear of it; the check box writes
// the rule's data and tells ruleChanged(), after which the folder rebuilds its description.
class RuleTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { EnabledColumn = 0, LabelColumn = 1, ColumnCount };

    explicit RuleTableModel(QObject *parent = nullptr);

    // The folder whose rules are shown; none shows no rows.
    void setFolder(std::shared_ptr<Folder> folder);
    std::shared_ptr<Folder> folder() const { return m_folder; }
    std::shared_ptr<Rule> ruleAt(int row) const;

    // Appends the rule to the folder's rules; answers its row, -1 without a folder.
    int appendRule(std::shared_ptr<Rule> rule);
    void removeRuleAt(int row);
    // The rule in that row changed (its label): the views redraw it.
    void refreshRow(int row);
    // Every row may have changed (the folder was edited elsewhere).
    void refreshAll();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The user switched the rule in that row on or off through the table.
    void ruleChanged(int row);

private:
    std::shared_ptr<Folder> m_folder;
};
