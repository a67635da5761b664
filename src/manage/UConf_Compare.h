#pragma once
// The window that shows two configurations side by side: the parameters by the captions of the
// parameter window, the uplink and downlink rules by rule number, one row of each configuration
// under the other, and the device images built from each. What differs is marked; the keys read
// as hidden unless "Show the keys" is ticked.

#include "common/UDialog.h"
#include "manage/Config_Compare.h"
#include "state/Edges.h"

struct Program_Folders;
struct Program_Texts;
class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;
class QTabWidget;

class TFConf_Compare : public TFDialog {
    Q_OBJECT
public:
    // It shows texts and compares configurations of the program's folders.
    TFConf_Compare(const Program_Texts& texts, const Program_Folders& folders, const Edges& edges,
                   QWidget* parent = nullptr);

    // Shows the window modally with first as the first configuration, the next one of the list
    // as the second.
    void Compare(const QString& first);

    void Set_Lang() override;
    // Lists the configurations in both choices and compares them.
    void FormShow() override;
    // Compares the two configurations chosen and shows what it finds; a configuration that
    // cannot be read is reported and leaves the tables empty.
    void Show_Comparison();

protected:
    void Build_Contents() override;

private:
    void Fill_Parameters();
    void Fill_Rules(QTableWidget* table, const QList<Compared_Rule>& rules,
                    const QStringList& headers);
    void Fill_Images();
    void Show_Counts();

    const Program_Texts& Texts_Used;
    const Program_Folders& Folders;
    Edges Edge;
    QString First_Name;
    Configuration_Comparison Comparison;
    // Built at the first showing.
    QLabel* L_SW_Desc = nullptr;
    QLabel* L_First = nullptr;
    QComboBox* CB_First = nullptr;
    QLabel* L_Second = nullptr;
    QComboBox* CB_Second = nullptr;
    QCheckBox* CB_Show_Keys = nullptr;
    QLabel* L_Differences = nullptr;
    QTabWidget* PC_Compare = nullptr;
    QTableWidget* ACG_Parameters = nullptr;
    QTableWidget* ACG_Uplink = nullptr;
    QTableWidget* ACG_Downlink = nullptr;
    QTableWidget* ACG_Images = nullptr;
    QPushButton* Btn_Close = nullptr;
};
