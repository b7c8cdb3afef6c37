/*
 * Presents the rules list of a shared Folder as a flat two-column Qt table and edits that same
 * list in place. appendRule and removeRuleAt wrap each list change in begin/end calls so attached
 * views stay in step, while setFolder resets the whole model. data, flags and setData check the
 * index first. setData turns a check-box click into the rule's enabled key, asks the rule to
 * update, redraws the row and emits ruleChanged.
 */
#include "RuleTableModel.h"

#include "Folder.h"
#include "Keys.h"
#include "Rule.h"

RuleTableModel::RuleTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void RuleTableModel::setFolder(std::shared_ptr<Folder> folder)
{
    // Passing the same pointer again does no reset. A folder whose rules changed elsewhere needs
    // refreshAll instead.
    if (folder == m_folder)
        return;
    beginResetModel();
    m_folder = std::move(folder);
    endResetModel();
}

std::shared_ptr<Rule> RuleTableModel::ruleAt(int row) const
{
    // No folder, or a row outside 0 to size − 1, answers null.
    if (!m_folder || row < 0 || row >= m_folder->rules().size())
        return nullptr;
    return m_folder->rules().at(row);
}

int RuleTableModel::appendRule(std::shared_ptr<Rule> rule)
{
    if (!m_folder || !rule)
        return -1;
    // The new row is the old size. With 3 rules the rule goes into row 3.
    const int row = int(m_folder->rules().size());
    beginInsertRows(QModelIndex(), row, row);
    m_folder->rules().append(std::move(rule));
    endInsertRows();
    return row;
}

void RuleTableModel::removeRuleAt(int row)
{
    if (!m_folder || row < 0 || row >= m_folder->rules().size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_folder->rules().removeAt(row);
    endRemoveRows();
}

void RuleTableModel::refreshRow(int row)
{
    // Rows out of range are ignored and no signal is emitted.
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void RuleTableModel::refreshAll()
{
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int RuleTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children, and no folder gives no rows.
    return parent.isValid() || !m_folder ? 0 : int(m_folder->rules().size());
}

int RuleTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant RuleTableModel::data(const QModelIndex &index, int role) const
{
    // checkIndex also rejects rows at or beyond rowCount(). Without a folder that count is 0, so
    // no index gets past this point and m_folder is non-null below.
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return {};
    const Rule &rule = *m_folder->rules().at(index.row());
    switch (index.column()) {
    case EnabledColumn:
        if (role == Qt::CheckStateRole)
            return rule.isEnabled() ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
            return tr("Only rules that are on take part in checks.");
        // The accessible text names the rule the check box belongs to.
        if (role == Qt::AccessibleTextRole) {
            const QString label = rule.info();
            return tr("Use the rule %1").arg(label.isEmpty() ? tr("of an unknown kind") : label);
        }
        break;
    case LabelColumn:
        if (role == Qt::AccessibleDescriptionRole)
            return tr("Press Enter to change the rule.");
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            // A rule of a kind this version does not know has no label of its own.
            const QString label = rule.info();
            return label.isEmpty() ? tr("Rule of an unknown kind") : label;
        }
        break;
    default: break;
    }
    return {};
}

QVariant RuleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return section == EnabledColumn ? tr("On") : tr("Rule");
    return {};
}

Qt::ItemFlags RuleTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == EnabledColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool RuleTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return false;
    if (index.column() != EnabledColumn || role != Qt::CheckStateRole)
        return false;
    // Only Qt::Checked switches the rule on. PartiallyChecked and anything else switch it off.
    const bool on = value.toInt() == Qt::Checked;
    Rule &rule = *m_folder->rules().at(index.row());
    // No change: the call reports success without writing anything or emitting a signal.
    if (rule.isEnabled() == on)
        return true;
    rule.data().insert(TheEnabledKey, PlistValue::boolean(on));
    rule.update();
    refreshRow(index.row());
    // Emitted after the row has been redrawn.
    emit ruleChanged(index.row());
    return true;
}
