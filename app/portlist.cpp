#include "app/portlist.h"

#include <QStandardItemModel>
#include <QStringList>

#include "serial/portnames.h"

// The entries as any combo box keeps them, but for their tooltips: those are looked up at the
// first question for one and kept until the list opens again.
class PortList::Entries final : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::ToolTipRole || index.parent().isValid() || index.column() != 0)
            return QStandardItemModel::data(index, role);
        if (!m_looked)
            lookUp();
        if (index.row() < 0 || index.row() >= m_tips.size())
            return {};
        return m_tips.at(index.row());
    }

    void refresh()
    {
        lookUp();
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::ToolTipRole});
    }

private:
    void lookUp() const
    {
        m_tips = serial::portToolTips();
        m_looked = true;
    }

    mutable QStringList m_tips;
    mutable bool m_looked = false;
};

PortList::PortList(QWidget *parent) : QComboBox(parent), m_entries(new Entries(this))
{
    setModel(m_entries);
    for (int n = 1; n <= serial::kPortCount; ++n)
        addItem(serial::portName(n));
}

void PortList::showPopup()
{
    m_entries->refresh();
    QComboBox::showPopup();
}
