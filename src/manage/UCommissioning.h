#pragma once
// The commissioning sheet of one configuration in a small window: the device's DevEUI (typed or
// pasted hexadecimal digits, never padded, with its byte count under it and in its hint, as the
// key fields show theirs), its serial number, site, customer, installer and notes. OK checks and
// saves the sheet into the configuration's folder and closes; a sheet that cannot be saved is
// said and the window stays open. Cancel, Escape and the close box throw the edits away.

#include "common/UDialog.h"
#include "manage/Commissioning_Sheet.h"
#include "state/Edges.h"

struct Program_Texts;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFCommissioning : public TFDialog {
    Q_OBJECT
public:
    TFCommissioning(const Program_Texts& texts, const Edges& edges, QWidget* parent = nullptr);

    // Shows the sheet of the configuration name in folder modally. A sheet that cannot be read
    // is said and not shown: saving over it would lose what it holds. True when it was saved.
    bool Edit(const QString& folder, const QString& name);

    void Set_Lang() override;
    // Shows the sheet as its file holds it.
    void FormShow() override;

    void Btn_OKClick();

private:
    Commissioning_Sheet Read_Controls() const;
    void Show_Sheet(const Commissioning_Sheet& sheet);
    void Show_DevEUI_Count();

    const Program_Texts& Texts_Used;
    Edges Edge;
    QString Folder;
    QString Name;
    Commissioning_Sheet Loaded;
    QLabel* L_SW_Desc;
    QList<QLabel*> Captions;  // in the order of Commissioning_Fields
    QList<QWidget*> Controls; // the same order: line edits, the notes a plain text edit
    QLineEdit* E_DevEUI;
    QLabel* L_DevEUI_Count;
    QPlainTextEdit* M_Notes;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};
