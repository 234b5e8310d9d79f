#pragma once
// CPropertyModel: the property pane's tree as a Qt item model (column 0 the name, column
// 1 the value). Its items follow the pane's tree: a refresh with the same rows re-points
// them at the rebuilt nodes and announces only the values that changed (an open editor
// keeps what is typed in it); a refresh with other rows resets the model.

#include <QAbstractItemModel>
#include <memory>
#include <string>
#include <vector>

class CPropertyPane;
struct PropertyNode;

class CPropertyModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit CPropertyModel(CPropertyPane& pane, QObject* parent = nullptr);
    ~CPropertyModel() override;

    CPropertyPane& GetPane() { return m_pane; }
    // The node of an index (null for an invalid one).
    PropertyNode* NodeAt(const QModelIndex& index) const;
    // The index of the node with path in column (invalid when not shown).
    QModelIndex IndexOfPath(const std::string& path, int column = 1) const;
    // Takes the pane's rebuilt tree.
    void Refresh();
    // Whether the value cell of node is edited by an editor of the view (not by a click,
    // a menu or a dialog).
    static bool HasEditor(const PropertyNode& node);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    struct Item;

private:
    std::unique_ptr<Item> Build() const;
    void Emit(Item& item, Item& fresh);
    QModelIndex IndexOf(const Item* item, int column) const;

    CPropertyPane& m_pane;
    std::unique_ptr<Item> m_pRoot;
};
