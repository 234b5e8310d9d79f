#pragma once
// CNewPrjDialog: the new-project dialog ("新建"): the project name ("项目名称", edit 1048,
// empty at start) with OK and Cancel. OK refuses a name that cannot name a folder, with
// the reason, and keeps the dialog open.

#include <QDialog>

class QLineEdit;

class CNewPrjDialog final : public QDialog {
    Q_OBJECT
public:
    explicit CNewPrjDialog(QWidget* parent = nullptr);
    void accept() override;

    QString GetName() const;
    QLineEdit* GetEdit() const { return m_pName; }
    // The reason the last OK was refused ("" when it was not).
    const QString& GetRefusal() const { return m_refusal; }

private:
    QLineEdit* m_pName;
    QString m_refusal;
};
