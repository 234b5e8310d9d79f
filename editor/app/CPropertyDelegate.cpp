/*
 * Builds an in-place editor for a property value cell from the node's kind, loads it from the node
 * and writes it back through the model's setData. Choice boxes and sliders commit on their own as
 * they change. The file button passes the chosen path to the pane's ChooseFile. Other editors
 * commit when the view ends editing. setEditorData avoids overwriting text that is being typed,
 * and setModelData writes nothing when the text equals the node's value. paint adds markers for
 * command and colour rows on top of the standard drawing.
 */
#include "CPropertyDelegate.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPolygon>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "CPropertyModel.h"
#include "core/CPropertyPane.h"
#include "core/PropertyEditText.h"

namespace {

// The edit box: keys the value's type cannot use are refused.
class CPropertyEdit final : public QLineEdit {
public:
    CPropertyEdit(int type, QWidget* parent) : QLineEdit(parent), m_nType(type) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const QString t = e->text();
        // Keys held with Control or Meta skip the filter, so shortcuts such as select-all keep
        // working.
        const bool control = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        // A single printable character that AcceptsKey refuses for this type and the current text
        // is swallowed. accept() marks it handled so it goes no further. A character with no
        // Latin-1 form reaches AcceptsKey as 0.
        if (!control && t.size() == 1 && t.at(0).isPrint() &&
            !propedit::AcceptsKey(m_nType, text().toStdString(), t.at(0).toLatin1())) {
            e->accept();
            return;
        }
        // Cut, copy and paste only in texts.
        if (m_nType != PT_STRING &&
            (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut)))
            return;
        QLineEdit::keyPressEvent(e);
    }

private:
    int m_nType;
};

// The slider and the value it makes.
class CSliderEditor final : public QWidget {
public:
    explicit CSliderEditor(const propedit::SliderRange& range, QWidget* parent)
        : QWidget(parent), m_range(range) {
        setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName("propertySlider");
        slider->setTickPosition(QSlider::NoTicks);
        // The slider moves over the parsed min..max. SliderText and SliderPosition convert between
        // a position and the value text.
        slider->setRange(range.min, range.max);
        label = new QLabel(this);
        label->setMinimumWidth(60);
        layout->addWidget(slider, 1);
        layout->addWidget(label);
        // The label text follows every slider move.
        QObject::connect(slider, &QSlider::valueChanged, this, [this](int) { ShowText(); });
    }
    std::string Text() const { return propedit::SliderText(m_range, slider->value()); }
    void SetValue(const std::string& value) {
        // The blocker stops this programmatic set from firing valueChanged, whose connection in
        // createEditor would commit the value back. It also silences the label's connection, so
        // ShowText is called by hand.
        const QSignalBlocker block(slider);
        slider->setValue(propedit::SliderPosition(m_range, value));
        ShowText();
    }
    QSlider* slider;
    QLabel* label;

private:
    void ShowText() { label->setText(QString::fromStdString(Text())); }
    propedit::SliderRange m_range;
};

// A file name: typed, or chosen with the button.
class CFileEditor final : public QWidget {
public:
    explicit CFileEditor(QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit = new QLineEdit(this);
        button = new QToolButton(this);
        button->setObjectName("propertyFileButton");
        button->setText(QStringLiteral("..."));
        layout->addWidget(edit, 1);
        layout->addWidget(button);
        // Focus given to the editor goes to the line edit.
        setFocusProxy(edit);
    }
    QLineEdit* edit;
    QToolButton* button;
};

}  // namespace

CPropertyDelegate::CPropertyDelegate(CPropertyModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QWidget* CPropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    const PropertyNode* n = m_model.NodeAt(index);
    // Only the value column of a node that HasEditor accepts gets an editor. A null result leaves
    // the cell without one.
    if (!n || index.column() != 1 || !CPropertyModel::HasEditor(*n)) return nullptr;
    // createEditor is const, but the connections need a non-const delegate to emit commitData and
    // closeEditor.
    auto* self = const_cast<CPropertyDelegate*>(this);
    switch (n->kind) {
        case PK_CHOICE_TEXT:
        case PK_CHOICE_INDEX: {
            // activated fires only on the user's choice, not on setEditorData's setCurrentIndex,
            // so loading a value commits nothing.
            auto* box = new QComboBox(parent);
            box->setObjectName("propertyChoice");
            for (const std::string& o : propedit::SplitOptions(n->options))
                box->addItem(QString::fromStdString(o));
            // A choice commits at once.
            connect(box, &QComboBox::activated, self, [self, box] {
                emit self->commitData(box);
                emit self->closeEditor(box);
            });
            return box;
        }
        case PK_SPIN: {
            auto* spin = new QSpinBox(parent);
            spin->setObjectName("propertySpin");
            const propedit::SpinRange r = propedit::ParseSpin(n->options);
            spin->setRange(r.min, r.max);
            spin->setSingleStep(r.step);
            return spin;
        }
        case PK_FLAGS: {
            auto* list = new QListWidget(parent);
            list->setObjectName("propertyFlags");
            for (const propedit::FlagEntry& e : propedit::ParseFlags(n->options)) {
                auto* item = new QListWidgetItem(QString::fromStdString(e.name), list);
                item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
                item->setCheckState(Qt::Unchecked);
            }
            return list;
        }
        case PK_SLIDER: {
            auto* slider = new CSliderEditor(propedit::ParseSlider(n->options), parent);
            slider->setObjectName("propertySliderEditor");
            // The slider writes as it moves.
            connect(slider->slider, &QSlider::valueChanged, self,
                    [self, slider] { emit self->commitData(slider); });
            return slider;
        }
        case PK_FILE: {
            auto* file = new CFileEditor(parent);
            file->setObjectName("propertyFile");
            // After a model reset the persistent index turns invalid, and NodeAt then gives null,
            // so a late click does nothing.
            const QPersistentModelIndex at(index);
            connect(file->button, &QToolButton::clicked, self, [self, file, at] {
                PropertyNode* node = self->m_model.NodeAt(at);
                if (!node) return;
                CPropertyPane& pane = self->m_model.GetPane();
                const QString root = QString::fromStdString(pane.GetResourceRoot());
                const QString filter = QString::fromStdString(node->options);
                const QString path =
                    self->m_chooseFile
                        ? self->m_chooseFile(file, root, filter)
                        : QFileDialog::getOpenFileName(file, tr("Choose File"), root,
                                                       filter.isEmpty() ? QString() : filter);
                if (path.isEmpty()) return;  // cancelled: nothing changes
                // No commitData precedes this close, so text typed in the edit is dropped and the
                // chosen path goes to the pane instead.
                emit self->closeEditor(file, QAbstractItemDelegate::RevertModelCache);
                // The node is looked up again after the close instead of reusing node.
                if (PropertyNode* again = self->m_model.NodeAt(at))
                    pane.ChooseFile(*again, path.toStdString());
            });
            return file;
        }
        default: {
            // Any other editable kind gets the key-filtered edit box for the node's type.
            auto* edit = new CPropertyEdit(n->type, parent);
            edit->setObjectName("propertyEdit");
            return edit;
        }
    }
}

void CPropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const PropertyNode* n = m_model.NodeAt(index);
    if (!n) return;
    const QString value = QString::fromStdString(n->value);
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        int at = 0;
        if (n->kind == PK_CHOICE_INDEX)
            at = std::max(0, propedit::ChoiceIndex(*n));
        else
            at = std::max(0, box->findText(value));
        box->setCurrentIndex(at);
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(value.toInt());
    } else if (auto* list = qobject_cast<QListWidget*>(editor)) {
        const auto entries = propedit::ParseFlags(n->options);
        // The loop stops at the shorter of the list and the parsed options.
        for (int i = 0; i < list->count() && i < static_cast<int>(entries.size()); ++i)
            list->item(i)->setCheckState(
                propedit::IsFlagSet(entries[static_cast<size_t>(i)], n->value) ? Qt::Checked
                                                                               : Qt::Unchecked);
    } else if (auto* slider = dynamic_cast<CSliderEditor*>(editor)) {
        slider->SetValue(n->value);
    } else if (auto* file = dynamic_cast<CFileEditor*>(editor)) {
        // This also runs when the value changes while the editor is open. The text is left alone
        // while the edit has focus, so typing is not overwritten.
        if (!file->edit->hasFocus()) file->edit->setText(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // isModified is set by typing and cleared by setText, so once the user has typed, later
        // refreshes leave the box alone.
        if (!edit->isModified()) edit->setText(value);
    }
}

void CPropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    const PropertyNode* n = m_model.NodeAt(index);
    if (!n) return;
    QString text;
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // With no current entry, nothing is written.
        if (box->currentIndex() < 0) return;
        text =
            n->kind == PK_CHOICE_INDEX ? QString::number(box->currentIndex()) : box->currentText();
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        text = QString::number(spin->value());
    } else if (auto* list = qobject_cast<QListWidget*>(editor)) {
        std::vector<bool> checked;
        for (int i = 0; i < list->count(); ++i)
            checked.push_back(list->item(i)->checkState() == Qt::Checked);
        text =
            QString::fromStdString(propedit::FlagsText(propedit::ParseFlags(n->options), checked));
    } else if (auto* slider = dynamic_cast<CSliderEditor*>(editor)) {
        text = QString::fromStdString(slider->Text());
    } else if (auto* file = dynamic_cast<CFileEditor*>(editor)) {
        text = file->edit->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        text = edit->text();
    } else {
        return;
    }
    // An unchanged value makes no setData call, so closing an editor without changes does not
    // reach the pane's Edit.
    if (text.toStdString() == n->value) return;
    model->setData(index, text, Qt::EditRole);
}

void CPropertyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    QRect r = option.rect;
    const PropertyNode* n = m_model.NodeAt(index);
    if (n && n->kind == PK_FLAGS) r.setHeight(r.height() + 200);  // the check list hangs down
    editor->setGeometry(r);
}

void CPropertyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const PropertyNode* n = m_model.NodeAt(index);
    // Markers appear only in the value column of command and colour rows.
    if (!n || index.column() != 1 || (n->kind != PK_COMMANDS && n->kind != PK_COLOR)) return;
    const QRect r = option.rect;
    const QPoint centre = r.center();
    // The triangle points down, 10 px wide and 5 px tall. For a centre of (100,50), its corners
    // are (95,48), (105,48) and (100,53).
    auto triangle = [&](int x) {
        const int y = centre.y() - 2;
        const QPolygon p({QPoint(x - 5, y), QPoint(x + 5, y), QPoint(x, y + 5)});
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        painter->drawPolygon(p);
    };
    // Pen and brush are changed below, so the shared painter's state is saved and restored around
    // them.
    painter->save();
    uint8_t rgba[4];
    // A colour row whose colour cannot be read falls back to the centred triangle alone.
    if (n->kind == PK_COLOR && CPropertyPane::GetColour(*n, rgba)) {
        painter->setPen(Qt::black);
        painter->setBrush(QColor(rgba[0], rgba[1], rgba[2]));
        // A 16x16 swatch is centred in the cell, and its triangle sits 20 px right of the centre.
        painter->drawRect(QRect(centre.x() - 8, centre.y() - 8, 16, 16));
        triangle(centre.x() + 20);
    } else {
        triangle(centre.x());
    }
    painter->restore();
}

QSize CPropertyDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(22);  // fixed rows
    return s;
}
