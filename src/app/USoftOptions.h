#pragma once
// The options dialog: the language, the internet connection with the update check, and the two
// behaviours of the editors' tables.

#include "app/Version_Check.h"
#include "common/UDialog.h"
#include "state/Edges.h"
#include "texts/Language_List.h"

#include <QStringList>

#include <array>
#include <functional>
#include <optional>

struct Program_Folders;
struct Program_Options;
struct Program_Texts;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

class TFSoftOptions : public TFDialog {
    Q_OBJECT

public:
    // It changes the texts in use to a language of the program's folders and keeps the options
    // chosen. change_language: the main window's Change_Language, run after a confirmed language
    // choice.
    TFSoftOptions(Program_Texts& texts, Program_Options& options, const Program_Folders& folders,
                  const Edges& edges, std::function<void()> change_language,
                  QWidget* parent = nullptr);

    void Set_Lang() override;
    void FormShow() override;

    void Btn_OKClick();
    // The click handler of Btn_Prev and Btn_Next.
    void Btn_NextClick(QPushButton* sender);
    // A click on the picture or the label of language slot 1 to 6.
    void LangClick(int slot);
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick(const QString& link);
    void Update_CheckBox();

    // The language chosen in this dialog; it becomes Language_Name on OK.
    const QString& Chosen_Language() const { return Language_In_Use; }

protected:
    // The three pages and the buttons.
    void Build_Contents() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Create_Lang_List();
    void Update_Lang_Page();
    void Show_Page_Texts();
    void Show_Check_Result(Version_Answer answer);

    Program_Texts& Texts_Used;
    Program_Options& Options;
    const Program_Folders& Folders;
    Edges Edge;
    std::function<void()> Change_Language;

    Language_Pages Pages;
    QString Language_In_Use;
    int Check_Serial = 0;  // drops answers of checks started before the last showing
    bool Checking = false; // a check runs; its button waits for the answer
    std::optional<Version_Answer> Shown_Answer;

    // Built at the first showing.
    QLabel* L_SW_Desc = nullptr;
    QTabWidget* PC_Options = nullptr;
    QWidget* TS_Language = nullptr;
    QWidget* TS_Con_Options = nullptr;
    QWidget* TS_Soft_Settings = nullptr;
    QLabel* L_Sel_Lang = nullptr;
    QLabel* L_Page_Lang = nullptr;
    std::array<QLabel*, Languages_Per_Page> I_L{};
    std::array<QLabel*, Languages_Per_Page> L_L{};
    QPushButton* Btn_Prev = nullptr;
    QPushButton* Btn_Next = nullptr;
    QCheckBox* CB_En_Con = nullptr;
    QCheckBox* CB_Update = nullptr;
    QPushButton* Btn_Check_Update = nullptr;
    QLabel* LL_Check_Update = nullptr;
    QCheckBox* CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox* CB_DoubleClick_Auto_Size = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};
