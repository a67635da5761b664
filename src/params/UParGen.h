#pragma once
// The communication parameters window: LoRaWAN radio and network settings, the Modbus slave's
// serial line and address, and the device's Ethernet address, in three collapsible panels. Each
// showing loads the configuration's parameter file; OK validates and rewrites it. Around the
// fields, help that never changes what is saved: the key fields count their bytes, clean pastes,
// generate and copy keys; OK asks before short keys go to the device padded; a remark under the
// Modbus rows follows the serial line.

#include "common/UDialog.h"
#include "common/Unreadable_Copy.h"
#include "params/Par_Gen.h"
#include "params/Par_Gen_Help.h"
#include "state/Edges.h"

#include <QList>

struct Program_Texts;
struct Session_State;
class Key_Field;
class Octet_Chain;
class Par_Gen_Category_Panel;
class Par_Gen_Panel_Stack;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class Tab_List;

using Octet_Fields = std::array<QLineEdit*, 4>;

class TFParGen : public TFDialog {
    Q_OBJECT

public:
    // It shows texts and reads and writes the active configuration's parameter file.
    TFParGen(const Program_Texts& texts, const Session_State& session, const Edges& edges,
             QWidget* parent = nullptr);

    // Reapplies every caption, hint and panel title from the current texts.
    void Set_Lang() override;

    // Loads the parameter file (or the defaults), lays the rows out and recomputes the payload.
    void FormShow() override;

    // Asks first when keys in use are short (only Yes goes on), validates, and on success writes
    // the parameter file and closes with the OK result.
    void Btn_OKClick();

    // Reactions to the lists that shape the window.
    void CB_LoRa_RF_BandChange();
    void CB_LoRa_DataRateChange();
    void CB_LoRa_Activation_MethodChange();

    // Refills the data-rate list for the selected band and selects its first item.
    void Change_LoRa_DataRate();
    // Shows the maximum payload of the selected band and data rate.
    void Set_Max_Payload_Size();
    // Places the rows of the three panels and their heights, then stacks the panels.
    void Move_GroupBoxs();
    // Shows the remarks on the chosen serial line and address under the Modbus rows, in the
    // warning colour when one of them warns, and lays the panels out for its height.
    void Show_Modbus_Remark();

    // Scrolls the panel group by the system's lines per notch when global_position lies over
    // it; returns whether the wheel was taken.
    bool FormMouseWheel(const QPoint& global_position, int delta);

    // The window's entries as a record, and the record shown in the window.
    Par_Gen_Fields Read_Fields() const;
    void Show_Fields(const Par_Gen_Fields& fields);

protected:
    // The panels and their controls.
    void Build_Contents() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Key_Field* Make_Key_Field(QWidget* parent, const char* name, Key_Kind kind);

    void Build_LoRa_Panel();
    void Build_Modbus_Slave_Panel();
    void Build_Ethernet_Panel();
    void Order_TAB_Panels();
    void RePosition_Object_LoRa();
    void RePosition_Object_Modbus_Slave();
    void RePosition_Object_Ethernet();

    const Program_Texts& Texts_Used;
    const Session_State& Session;
    Edges Edge;
    Unreadable_File Shown_File; // the parameter file as the last showing found it

    QLabel* L_SW_Desc = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QScrollArea* CPG = nullptr;
    Par_Gen_Panel_Stack* Panels = nullptr;
    Par_Gen_Category_Panel* CP_LoRa = nullptr;
    Par_Gen_Category_Panel* CP_Modbus_Slave = nullptr;
    Par_Gen_Category_Panel* CP_Ethernet = nullptr;

    QLabel* L_LoRa_RF_Band = nullptr;
    QComboBox* CB_LoRa_RF_Band = nullptr;
    QLabel* L_LoRa_FrequencySubBand = nullptr;
    QComboBox* CB_LoRa_FrequencySubBand = nullptr;
    QLabel* L_LoRa_Network_Type = nullptr;
    QComboBox* CB_LoRa_Network_Type = nullptr;
    QCheckBox* CB_LoRa_Adaptive_DataRate = nullptr;
    QLabel* L_LoRa_DataRate = nullptr;
    Tab_List* CB_LoRa_DataRate = nullptr;
    QLabel* L_LoRa_Transmission_Type = nullptr;
    QComboBox* CB_LoRa_Transmission_Type = nullptr;
    QLabel* L_LoRa_Payload_Size = nullptr;
    QLineEdit* E_LoRa_Payload_Size = nullptr;
    QLabel* L_LoRa_JoinEUI = nullptr;
    Key_Field* E_LoRa_JoinEUI = nullptr;
    QLabel* L_LoRa_Activation_Method = nullptr;
    QComboBox* CB_LoRa_Activation_Method = nullptr;
    QLabel* L_LoRa_Device_Address = nullptr;
    Key_Field* E_LoRa_Device_Address = nullptr;
    QLabel* L_LoRa_Network_Session_Key = nullptr;
    Key_Field* E_LoRa_Network_Session_Key = nullptr;
    QLabel* L_LoRa_Application_Session_Key = nullptr;
    Key_Field* E_LoRa_Application_Session_Key = nullptr;
    QLabel* L_LoRa_Application_Key = nullptr;
    Key_Field* E_LoRa_Application_Key = nullptr;
    QLabel* L_LoRa_FPort = nullptr;
    QComboBox* CB_LoRa_FPort = nullptr;

    QLabel* L_ModbusSlave_Serial = nullptr;
    QComboBox* CB_ModbusSlave_Serial = nullptr;
    QLabel* L_ModbusSlave_Baudrate = nullptr;
    QComboBox* CB_ModbusSlave_Baudrate = nullptr;
    QLabel* L_ModbusSlave_Parity = nullptr;
    QComboBox* CB_ModbusSlave_Parity = nullptr;
    QLabel* L_ModbusSlave_StopBits = nullptr;
    QComboBox* CB_ModbusSlave_StopBits = nullptr;
    QLabel* L_ModbusSlave_IDDevice = nullptr;
    QLineEdit* E_ModbusSlave_IDDevice = nullptr;
    QCheckBox* CB_ModbusSlave_ReadInput = nullptr;
    QLabel* L_ModbusSlave_Remark = nullptr;
    // The height of the tallest remark the serial line can have in the language in use.
    int Tallest_Modbus_Remark() const;
    int Modbus_Remark_Room = 0;

    QLabel* L_Ethernet_IP = nullptr;
    Octet_Fields E_Ethernet_IP{};
    QLabel* L_Ethernet_SM = nullptr;
    Octet_Fields E_Ethernet_SM{};
    QCheckBox* CB_Ethernet_En_GAT = nullptr;
    Octet_Fields E_Ethernet_GAT{};
    QCheckBox* CB_Ethernet_DNS = nullptr;
    Octet_Fields E_Ethernet_DNS{};

    Octet_Chain* Octets = nullptr; // "." moves along the address fields
};
