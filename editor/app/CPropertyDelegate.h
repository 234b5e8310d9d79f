#pragma once
// CPropertyDelegate: the in-place editors of the property pane's value cells, by kind:
// an edit box that takes only the keys the value's type can use (free text), drop-downs
// (choice by text, choice by index), a spin box, a check list (flag sets), a slider with
// its value, and a file name with a button that opens the file dialog in the resource
// folder. What an editor commits goes through the model to the pane.

#include <QStyledItemDelegate>

class CPropertyModel;
class CPropertyPane;

class CPropertyDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CPropertyDelegate(CPropertyModel& model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    // Command groups draw a down-pointing triangle; colour groups a swatch of their colour
    // and the triangle beside it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The file dialog of a file row (tests answer it themselves).
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& dir, const QString& filter)>;
    void SetFileChooser(FileChooser fn) { m_chooseFile = std::move(fn); }

private:
    CPropertyModel& m_model;
    FileChooser m_chooseFile;
};
