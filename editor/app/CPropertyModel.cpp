/*
 * Mirrors the pane's visible property nodes as a tree of Items. Each Item holds its node, parent,
 * row and the key and value it last saw. Index internal pointers are these Items, and the root
 * Item stands for the top level. Refresh builds a fresh tree and compares keys and child counts.
 * When they match, the old Items are re-pointed at the new nodes and only changed values emit
 * dataChanged; otherwise the model resets. setData goes through the pane's Edit and then updates
 * that item's snapshot.
 */
#include "CPropertyModel.h"

#include <QBrush>
#include <QColor>

#include "core/CPropertyPane.h"
#include "core/PropertyEditText.h"

struct CPropertyModel::Item {
    PropertyNode* node = nullptr;
    // SameShape compares key, and Emit compares value to decide on dataChanged.
    std::string key, value;  // the node's, when the item last saw it
    Item* parent = nullptr;
    // This is the position among the parent's visible children, which is what Qt sees as the row.
    int row = 0;
    std::vector<std::unique_ptr<Item>> children;
};

namespace {

// What an item remembers of its node to know when the row must be drawn again: the value,
// and for a colour group its colour.
std::string Snapshot(const PropertyNode& n) {
    uint8_t rgba[4];
    // A non-colour node keeps its raw value. A colour group keeps its RGB triple, such as
    // "255,0,0", so its row is redrawn when the colour changes even if its own value text does
    // not.
    if (!CPropertyPane::GetColour(n, rgba)) return n.value;
    return std::to_string(rgba[0]) + "," + std::to_string(rgba[1]) + "," + std::to_string(rgba[2]);
}

void Fill(CPropertyModel::Item& into, const std::vector<std::unique_ptr<PropertyNode>>& nodes) {
    for (const auto& n : nodes) {
        // A hidden node is skipped with its whole subtree, so rows count only visible nodes.
        if (!n->visible) continue;
        auto item = std::make_unique<CPropertyModel::Item>();
        item->node = n.get();
        item->key = n->key;
        item->value = Snapshot(*n);
        item->parent = &into;
        // The row is taken before push_back, so it equals the item's position in children.
        item->row = static_cast<int>(into.children.size());
        Fill(*item, n->GetChildren());
        into.children.push_back(std::move(item));
    }
}

// Only keys and child counts are compared, recursively; values may differ.
bool SameShape(const CPropertyModel::Item& a, const CPropertyModel::Item& b) {
    if (a.children.size() != b.children.size()) return false;
    if (a.key != b.key) return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!SameShape(*a.children[i], *b.children[i])) return false;
    return true;
}

}  // namespace

CPropertyModel::CPropertyModel(CPropertyPane& pane, QObject* parent)
    : QAbstractItemModel(parent), m_pane(pane), m_pRoot(Build()) {}

CPropertyModel::~CPropertyModel() = default;

std::unique_ptr<CPropertyModel::Item> CPropertyModel::Build() const {
    auto root = std::make_unique<Item>();
    Fill(*root, m_pane.GetTree().GetRoots());
    return root;
}

void CPropertyModel::Emit(Item& item, Item& fresh) {
    item.node = fresh.node;
    // The root has no node, so it never announces a change. Values are announced for column 1
    // only.
    if (item.node && item.value != fresh.value) {
        item.value = fresh.value;
        const QModelIndex at = IndexOf(&item, 1);
        emit dataChanged(at, at);
    }
    for (size_t i = 0; i < item.children.size(); ++i)
        Emit(*item.children[i], *fresh.children[i]);
}

void CPropertyModel::Refresh() {
    std::unique_ptr<Item> fresh = Build();
    if (SameShape(*m_pRoot, *fresh)) {
        // The old nodes are gone: the items compare the texts they saw last.
        Emit(*m_pRoot, *fresh);
        return;
    }
    // A different shape resets the whole model, so indexes held outside the model become invalid.
    beginResetModel();
    m_pRoot = std::move(fresh);
    endResetModel();
}

PropertyNode* CPropertyModel::NodeAt(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    // The internal pointer is always an Item, because index and IndexOf create indexes from Items.
    return static_cast<Item*>(index.internalPointer())->node;
}

QModelIndex CPropertyModel::IndexOf(const Item* item, int column) const {
    // Both null and the root map to the invalid index, which Qt reads as the top level.
    if (!item || item == m_pRoot.get()) return {};
    return createIndex(item->row, column, const_cast<Item*>(item));
}

QModelIndex CPropertyModel::IndexOfPath(const std::string& path, int column) const {
    const Item* found = nullptr;
    // The search is depth-first and stops at the first match in pre-order.
    auto walk = [&](auto& self, const Item& item) -> void {
        for (const auto& c : item.children) {
            if (found) return;
            if (c->node && c->node->path == path) {
                found = c.get();
                return;
            }
            self(self, *c);
        }
    };
    walk(walk, *m_pRoot);
    return IndexOf(found, column);
}

QModelIndex CPropertyModel::index(int row, int column, const QModelIndex& parent) const {
    // An invalid parent means the top level, whose rows are the root's children.
    const Item* p = parent.isValid() ? static_cast<Item*>(parent.internalPointer()) : m_pRoot.get();
    if (row < 0 || column < 0 || column > 1 || row >= static_cast<int>(p->children.size()))
        return {};
    return createIndex(row, column, p->children[static_cast<size_t>(row)].get());
}

QModelIndex CPropertyModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    const Item* item = static_cast<Item*>(child.internalPointer());
    return IndexOf(item->parent, 0);
}

int CPropertyModel::rowCount(const QModelIndex& parent) const {
    // Only column-0 cells have children, so nothing nests under a value cell.
    if (parent.isValid() && parent.column() != 0) return 0;
    const Item* p = parent.isValid() ? static_cast<Item*>(parent.internalPointer()) : m_pRoot.get();
    return static_cast<int>(p->children.size());
}

int CPropertyModel::columnCount(const QModelIndex&) const {
    return 2;
}

bool CPropertyModel::HasEditor(const PropertyNode& node) {
    // Unbound nodes and toggle bools get no editor.
    if (!node.binding || CPropertyPane::IsToggleBool(node)) return false;
    switch (node.kind) {
        case PK_EDIT:
        case PK_CHOICE_TEXT:
        case PK_CHOICE_INDEX:
        case PK_SPIN:
        case PK_FILE:
        case PK_FLAGS:
        case PK_SLIDER:
            return true;
        default:
            return false;
    }
}

QVariant CPropertyModel::data(const QModelIndex& index, int role) const {
    const PropertyNode* n = NodeAt(index);
    if (!n) return {};
    const bool value = index.column() == 1;
    switch (role) {
        case Qt::DisplayRole:
            if (!value) return QString::fromStdString(n->name);
            if (n->type == PT_GROUP) return QVariant();
            // The cell shows only the first line of the shown text; "a\nb", for example, shows
            // "a".
            return QString::fromStdString(propedit::ShownText(*n)).section('\n', 0, 0);
        case Qt::EditRole:
            return value ? QString::fromStdString(n->value) : QString::fromStdString(n->name);
        case Qt::ToolTipRole:
            // A value cell's tooltip is its value; a name cell or a group gives the node's path.
            return QString::fromStdString(value && n->type != PT_GROUP ? n->value : n->path);
        case Qt::BackgroundRole:
            if (!value)
                return QBrush(n->detached ? QColor(0x96, 0x96, 0x96) : QColor(0xC0, 0xC0, 0xC0));
            // The value cell is grey for read-only rows and for unbound rows that are not groups.
            return QBrush(n->kind == PK_READONLY || (n->type != PT_GROUP && !n->binding)
                              ? QColor(0xDC, 0xDC, 0xDC)
                              : QColor(Qt::white));
        case Qt::ForegroundRole:
            return QBrush(Qt::black);
        default:
            return {};
    }
}

bool CPropertyModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    PropertyNode* n = NodeAt(index);
    if (!n || index.column() != 1 || role != Qt::EditRole) return false;
    const bool written = m_pane.Edit(*n, value.toString().toStdString());
    // The snapshot is updated even when Edit refuses, so the next Refresh compares against what
    // the node now holds.
    static_cast<Item*>(index.internalPointer())->value = Snapshot(*n);
    // dataChanged is emitted whether or not the write succeeded, so the cell redraws from the
    // node.
    emit dataChanged(index, index);
    return written;
}

Qt::ItemFlags CPropertyModel::flags(const QModelIndex& index) const {
    const PropertyNode* n = NodeAt(index);
    if (!n) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 1 && HasEditor(*n)) f |= Qt::ItemIsEditable;
    return f;
}

QVariant CPropertyModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? tr("Property") : tr("Value");
}
