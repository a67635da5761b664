#pragma once
// The dialog that asks for the name of a configuration: the title panel, one label, the field
// E_New_Proj and the buttons OK and Cancel. OK, or Enter in the field, hands the name exactly as
// typed to the dialog's action: a refusal is shown and the dialog stays open, otherwise it closes
// with OK. Creating, duplicating, renaming and importing a configuration each use it with their
// own texts.

#include "common/Fault.h"
#include "common/UDialog.h"
#include "state/Edges.h"

#include <functional>
#include <optional>

struct Program_Texts;
class QLabel;
class QLineEdit;
class QPushButton;

class TFConf_Name : public TFDialog {
    Q_OBJECT
public:
    using Name_Action = std::function<std::optional<Fault>(const QString& name)>;

    // The texts of one use: the window caption, the title panel, the label above the field and
    // the hints of the field and of both buttons.
    struct Name_Texts {
        int Caption;
        int Description;
        int Label;
        int Name_Hint;
        int OK_Hint;
        int Cancel_Hint;
    };

    TFConf_Name(const Program_Texts& texts_used, const Edges& edges, const Name_Texts& texts,
                QWidget* parent = nullptr);

    // Shows the dialog modally with texts, the field holding start, and action run by OK. True
    // when the action was done.
    bool Ask(const Name_Texts& texts, const QString& start, Name_Action action);

    void Set_Lang() override;
    // Puts the starting name into the field, all of it selected, and gives the field the focus.
    void FormShow() override;
    void Btn_OKClick();

protected:
    // A dialog of its own class name for one use, with its action.
    TFConf_Name(const char* name, const Program_Texts& texts_used, const Edges& edges,
                const Name_Texts& texts, Name_Action action, QWidget* parent);

    // The label, the field and the buttons.
    void Build_Contents() override;

    const Program_Texts& Texts_Used;

private:
    Edges Edge;
    Name_Texts Texts;
    QString Start;
    Name_Action Action;
    // Built at the first showing.
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_New_Proj = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};
