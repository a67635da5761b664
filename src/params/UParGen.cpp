/*
 * Builds and runs the dialog that edits the parameter file, in three collapsible panels (LoRaWAN,
 * Modbus slave serial line, Ethernet) stacked in a vertically scrolled area above an OK/Cancel
 * bar. FormShow reads the file and fills the controls with their change signals blocked. It then
 * derives the payload, the serial-line remark and the layout from what is shown. A band change
 * refills the data-rate list and payload. Band, activation or remark changes re-run
 * Move_GroupBoxs, which places rows, sets each panel's full height and restacks the panels.
 * Btn_OKClick reads every control, checks the values and closes only after writing the file.
 */
#include "params/UParGen.h"

#include "common/Message_Box.h"
#include "common/UTab_List.h"
#include "common/UWidgets.h"
#include "params/Par_Gen_Check.h"
#include "params/Par_Gen_Texts.h"
#include "params/Region_Table.h"
#include "params/UKey_Field.h"
#include "state/AppState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

namespace {

// The constructor fixes the dialog's width to this value, so the column positions below never have
// to adapt to a wider window.
constexpr int Client_Width = 460;
constexpr int Client_Height = 700;
constexpr int First_Button_Left = 217;

// Panel group: header of each panel, distance below the last control, one wheel line.
constexpr int Header_Height = 24;
constexpr int Panel_Bottom_Margin = 12;
// This is the number of pixels per single scroll step. A wheel turn moves
// QApplication::wheelScrollLines() steps, so 3 lines give 30 pixels.
constexpr int Scroll_Line = 10;

// Inside a panel: labels and check boxes in one column, input controls in another. A row's
// label stands at the row's top, its control 3 pixels higher.
constexpr int Label_X = 14;
constexpr int Control_X = 191;
constexpr int Control_Width = 238;
constexpr int Control_Height = 21;
constexpr int Control_Raise = 3;
constexpr int Check_Width = 410;
constexpr int Check_Height = 17;
// This is the distance between row tops in the LoRaWAN panel, where rows are placed by computation
// instead of by fixed tops.
constexpr int Row_Step = 28;

// LoRaWAN panel: top of the band list; the rows below it are computed.
constexpr int Band_Top = 9;

// Modbus slave panel: label tops of the rows, top to bottom.
constexpr int Serial_Row = 12;
constexpr int Baudrate_Row = 40;
constexpr int Parity_Row = 68;
constexpr int StopBits_Row = 96;
constexpr int IDDevice_Row = 124;
constexpr int ReadInput_Row = 152;
// The remark on the serial line, under the last row, across both columns.
constexpr int Remark_Gap = 8;
// The remark spans from the label column to the control column's right edge: 191 + 238 - 14 = 415
// pixels.
constexpr int Remark_Width = Control_X + Control_Width - Label_X;

// Ethernet panel: label tops and field tops of the four address rows, and the octet columns.
constexpr int IP_Row = 12;
constexpr int SM_Row = 40;
constexpr int GAT_Row = 68;
constexpr int DNS_Row = 96;
constexpr int IP_Field_Top = 9;
constexpr int SM_Field_Top = 37;
constexpr int GAT_Field_Top = 66;
constexpr int DNS_Field_Top = 94;
// Each octet column starts 61 pixels after the previous one. A 55-pixel field leaves 6 pixels,
// where the dot label stands (191 + 55 = 246, dot at 247).
constexpr int Octet_X[4] = {191, 252, 313, 374};
constexpr int Dot_X[3] = {247, 308, 369};
constexpr int Octet_Width = 55;

QFont Panel_Font()
{
    // The size is set in pixels, matching the pixel geometry used for every row and column in the
    // panels.
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    return font;
}

// List is QComboBox or a type built like it, such as Tab_List. The list gets the control column's
// width and height and a top of 0, so the caller must still place it vertically.
template <class List = QComboBox>
List* Make_List(QWidget* parent, const char* name, const QStringList& items = {})
{
    auto* list = new List(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    list->resize(Control_Width, Control_Height);
    list->move(Control_X, 0);
    return list;
}

// 32767 is also QLineEdit's own default limit, so a field made without max_length gets no narrower
// limit than a plain line edit.
QLineEdit* Make_Field(QWidget* parent, const char* name, int max_length = 32767)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(max_length);
    field->setGeometry(Control_X, 0, Control_Width, Control_Height);
    return field;
}

// A check box spans both columns from the label column, since its own text serves as its caption.
QCheckBox* Make_Check(QWidget* parent, const char* name, int top = 0)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(Label_X, top, Check_Width, Check_Height);
    return box;
}

// A row: label at top, its control raised by 3 pixels.
void Place_Row(QLabel* label, QWidget* control, int top)
{
    label->move(Label_X, top);
    control->move(Control_X, top - Control_Raise);
}

void Show_Row(QLabel* label, QWidget* control, bool shown)
{
    label->setVisible(shown);
    control->setVisible(shown);
}

// The selected item's text, empty when nothing is selected.
QString Selected_Text(const QComboBox* list)
{
    // Callers pass this text to table lookups and to the file. There an empty text means that
    // nothing is selected, and it matches no band or data rate.
    return list->currentIndex() < 0 ? QString() : list->currentText();
}

// Selects the item whose text equals text exactly; none when no item does.
void Select_Text(QComboBox* list, const QString& text)
{
    // Matching is exact and case-sensitive, which is QComboBox::findText's default. A text that no
    // item holds gives -1, so a value the list no longer offers is shown as no selection rather
    // than as another item.
    list->setCurrentIndex(text.isEmpty() ? -1 : list->findText(text));
}

} // namespace

// A collapsible panel of the group: a header that folds the panel on a click, and a client area
// that holds the panel's rows.
class Par_Gen_Category_Panel : public QWidget {
public:
    // The panel starts expanded. on_toggle runs after each header click has flipped the state and
    // the client's visibility, so the owner can restack the panels using the new Current_Height.
    Par_Gen_Category_Panel(QWidget* parent, const char* name, std::function<void()> on_toggle)
        : QWidget(parent)
    {
        setObjectName(QString::fromLatin1(name));
        Header = new QPushButton(this);
        Header->setObjectName(objectName() + QStringLiteral("_Header"));
        // The header never takes keyboard focus, so tabbing moves only through the panel's
        // controls.
        Header->setFocusPolicy(Qt::NoFocus);
        Header->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; padding-left: 6px; border: none;"
                           " font-family: Verdana; font-size: 15px; font-weight: bold; color: grey;"
                           " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 white,"
                           " stop:1 rgb(231, 216, 216)); }"));
        // The picture is a child of the header, so it is drawn over the header and moves with it.
        Picture = new QLabel(Header);
        Client = new QWidget(this);
        Client->setObjectName(objectName() + QStringLiteral("_Client"));
        Client->setFont(Panel_Font());
        Client->move(0, Header_Height);
        Update_Picture();
        QObject::connect(Header, &QPushButton::clicked, this,
                         [this, on_toggle = std::move(on_toggle)] {
                             Expanded = !Expanded;
                             Client->setVisible(Expanded);
                             Update_Picture();
                             on_toggle();
                         });
    }

    QWidget* Client = nullptr;

    void Set_Title(const QString& title) { Header->setText(title); }

    // Height with the panel expanded, header included.
    void Set_Full_Height(int height)
    {
        Full_Height = height;
        // The client takes what remains under the header: a full height of 300 leaves a client 276
        // pixels high.
        Client->resize(width(), Full_Height - Header_Height);
    }
    // A collapsed panel occupies only its 24-pixel header.
    int Current_Height() const { return Expanded ? Full_Height : Header_Height; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        Header->setGeometry(0, 0, width(), Header_Height);
        Client->resize(width(), Full_Height - Header_Height);
        // The picture stands 24 pixels from the right edge, centred in the header: (24 - 16) / 2 =
        // 4.
        Picture->move(width() - 24, (Header_Height - 16) / 2);
    }

private:
    void Update_Picture()
    {
        const QIcon icon = Standard_Icon(Expanded ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown);
        Picture->setPixmap(icon.pixmap(16, 16));
        Picture->resize(16, 16);
    }

    QPushButton* Header = nullptr;
    QLabel* Picture = nullptr;
    bool Expanded = true;
    // Full_Height starts at the header's height, so the client is 0 pixels high until
    // Set_Full_Height is called.
    int Full_Height = Header_Height;
};

// The scrolled content of the panel group: the panels stacked top to bottom, as wide as the
// group's viewport.
class Par_Gen_Panel_Stack : public QWidget {
public:
    using QWidget::QWidget;

    QList<Par_Gen_Category_Panel*> Order;

    // Panels are placed in Order, each directly under the previous one at its current height.
    // Expanded heights of 400 and 200 around a collapsed middle panel give tops 0, 400 and 424 and
    // a minimum height of 624. The minimum height keeps the resizable scroll area from squeezing
    // the stack into its viewport, so the surplus scrolls.
    void Restack()
    {
        int top = 0;
        for (Par_Gen_Category_Panel* panel : Order) {
            panel->setGeometry(0, top, width(), panel->Current_Height());
            top += panel->Current_Height();
        }
        setMinimumHeight(top);
    }

protected:
    // The scroll area resizes this widget to the width of its viewport, and the panels are placed
    // again at that width.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        Restack();
    }
};

// While the contents are not yet built, Set_Lang sets only the window title and returns before
// touching any control.
TFParGen::TFParGen(const Program_Texts& texts, const Session_State& session, const Edges& edges,
                   QWidget* parent)
    : TFDialog("TFParGen", parent,
               Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint),
      Texts_Used(texts), Session(session), Edge(edges)
{
    // Only the height follows the user.
    setMinimumWidth(Client_Width);
    setMaximumWidth(Client_Width);
    resize(Client_Width, Client_Height);
    Set_Lang();
}

void TFParGen::Build_Contents()
{
    // Every Ethernet octet field is appended to this chain as it is made, row by row, sixteen in
    // all.
    Octets = new Octet_Chain(this);

    const Title_Panel title = Make_Title_Panel(this, Client_Width);
    L_SW_Desc = title.L_SW_Desc;

    CPG = new QScrollArea(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    CPG->setFrameShape(QFrame::NoFrame);
    // With the width fixed there is nothing to scroll sideways. Keeping the vertical bar always
    // shown keeps the viewport width the same whether or not the panels overflow.
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CPG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CPG->setWidgetResizable(true);
    CPG->verticalScrollBar()->setSingleStep(Scroll_Line);
    // The stack is made without a parent; setWidget makes the scroll area its owner.
    Panels = new Par_Gen_Panel_Stack;
    Panels->setObjectName(QStringLiteral("CPG_Panels"));
    CPG->setWidget(Panels);

    QWidget* buttons = Make_Button_Bar(this);
    buttons->setStyleSheet(
        QStringLiteral("QPushButton:hover { background-color: yellow; }"
                       " QPushButton:pressed { background-color: rgb(255, 128, 0); }"));
    Btn_OK = Make_Bar_Button(buttons, "Btn_OK", First_Button_Left, QStyle::SP_DialogOkButton);
    Btn_Cancel = Make_Bar_Button(buttons, "Btn_Cancel", First_Button_Left + Bar_Button_Step,
                                 QStyle::SP_DialogCancelButton);
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title.Panel);
    layout->addWidget(CPG, 1);
    layout->addWidget(buttons);

    // Each panel calls this after its header is clicked, so folding one panel moves the panels
    // under it.
    const auto restack = [this] { Panels->Restack(); };
    CP_LoRa = new Par_Gen_Category_Panel(Panels, "CP_LoRa", restack);
    CP_Modbus_Slave = new Par_Gen_Category_Panel(Panels, "CP_Modbus_Slave", restack);
    CP_Ethernet = new Par_Gen_Category_Panel(Panels, "CP_Ethernet", restack);
    // The panels must exist before their rows are built, because each builder fills its panel's
    // Client.
    Build_LoRa_Panel();
    Build_Modbus_Slave_Panel();
    Build_Ethernet_Panel();

    // The wheel anywhere over the panel group scrolls the group, not the control under it.
    CPG->installEventFilter(this);
    for (QWidget* w : CPG->findChildren<QWidget*>())
        w->installEventFilter(this);

    // Order must be filled before Move_GroupBoxs, whose final Restack walks it. With Order empty,
    // no panel would be placed.
    Order_TAB_Panels();
    Move_GroupBoxs();
}

void TFParGen::Build_LoRa_Panel()
{
    // Controls are made at top 0, and only the band row gets its place here, with its label at 12
    // and its list at 9. RePosition_Object_LoRa places the rest, because their tops depend on the
    // band and the activation method.
    QWidget* p = CP_LoRa->Client;
    L_LoRa_RF_Band = Make_Label(p, "L_LoRa_RF_Band", Label_X, 0);
    CB_LoRa_RF_Band = Make_List(p, "CB_LoRa_RF_Band", LoRa_Band_Names());
    Place_Row(L_LoRa_RF_Band, CB_LoRa_RF_Band, Band_Top + Control_Raise);
    L_LoRa_FrequencySubBand = Make_Label(p, "L_LoRa_FrequencySubBand", Label_X, 0);
    CB_LoRa_FrequencySubBand = Make_List(p, "CB_LoRa_FrequencySubBand", Frequency_SubBand_Items());
    L_LoRa_Network_Type = Make_Label(p, "L_LoRa_Network_Type", Label_X, 0);
    CB_LoRa_Network_Type = Make_List(p, "CB_LoRa_Network_Type", Network_Type_Items());
    CB_LoRa_Adaptive_DataRate = Make_Check(p, "CB_LoRa_Adaptive_DataRate");
    L_LoRa_DataRate = Make_Label(p, "L_LoRa_DataRate", Label_X, 0);
    // Its items hold tabs: drawn as short gaps, the open list as wide as its widest item.
    CB_LoRa_DataRate = Make_List<Tab_List>(p, "CB_LoRa_DataRate");
    L_LoRa_Transmission_Type = Make_Label(p, "L_LoRa_Transmission_Type", Label_X, 0);
    CB_LoRa_Transmission_Type =
        Make_List(p, "CB_LoRa_Transmission_Type", Transmission_Type_Items());
    L_LoRa_Payload_Size = Make_Label(p, "L_LoRa_Payload_Size", Label_X, 0);
    E_LoRa_Payload_Size = Make_Field(p, "E_LoRa_Payload_Size");
    // The field is read-only because its text comes from the band table through
    // Set_Max_Payload_Size.
    E_LoRa_Payload_Size->setReadOnly(true);
    L_LoRa_JoinEUI = Make_Label(p, "L_LoRa_JoinEUI", Label_X, 0);
    E_LoRa_JoinEUI = Make_Key_Field(p, "E_LoRa_JoinEUI", Key_Kind::JoinEUI);
    L_LoRa_Activation_Method = Make_Label(p, "L_LoRa_Activation_Method", Label_X, 0);
    CB_LoRa_Activation_Method =
        Make_List(p, "CB_LoRa_Activation_Method", Activation_Method_Items());
    L_LoRa_Device_Address = Make_Label(p, "L_LoRa_Device_Address", Label_X, 0);
    E_LoRa_Device_Address = Make_Key_Field(p, "E_LoRa_Device_Address", Key_Kind::Device_Address);
    L_LoRa_Network_Session_Key = Make_Label(p, "L_LoRa_Network_Session_Key", Label_X, 0);
    E_LoRa_Network_Session_Key =
        Make_Key_Field(p, "E_LoRa_Network_Session_Key", Key_Kind::Network_Session_Key);
    L_LoRa_Application_Session_Key = Make_Label(p, "L_LoRa_Application_Session_Key", Label_X, 0);
    E_LoRa_Application_Session_Key =
        Make_Key_Field(p, "E_LoRa_Application_Session_Key", Key_Kind::Application_Session_Key);
    L_LoRa_Application_Key = Make_Label(p, "L_LoRa_Application_Key", Label_X, 0);
    E_LoRa_Application_Key = Make_Key_Field(p, "E_LoRa_Application_Key", Key_Kind::Application_Key);
    L_LoRa_FPort = Make_Label(p, "L_LoRa_FPort", Label_X, 0);
    CB_LoRa_FPort = Make_List(p, "CB_LoRa_FPort", FPort_Items());

    // These are connected only after the lists are filled, so adding their items, which selects
    // the first one, runs no handler. The data-rate list stays empty until a band is shown.
    connect(CB_LoRa_RF_Band, &QComboBox::currentIndexChanged, this,
            &TFParGen::CB_LoRa_RF_BandChange);
    connect(CB_LoRa_DataRate, &QComboBox::currentIndexChanged, this,
            &TFParGen::CB_LoRa_DataRateChange);
    connect(CB_LoRa_Activation_Method, &QComboBox::currentIndexChanged, this,
            &TFParGen::CB_LoRa_Activation_MethodChange);
}

void TFParGen::Build_Modbus_Slave_Panel()
{
    QWidget* p = CP_Modbus_Slave->Client;
    // The lambda makes a row's label and places it, together with its already made control, at the
    // given label top.
    const auto row = [p](const char* label_name, QWidget* control, int top) {
        QLabel* label = Make_Label(p, label_name, Label_X, 0);
        Place_Row(label, control, top);
        return label;
    };
    CB_ModbusSlave_Serial = Make_List(p, "CB_ModbusSlave_Serial", Serial_Items());
    L_ModbusSlave_Serial = row("L_ModbusSlave_Serial", CB_ModbusSlave_Serial, Serial_Row);
    CB_ModbusSlave_Baudrate = Make_List(p, "CB_ModbusSlave_Baudrate", Baudrate_Items());
    L_ModbusSlave_Baudrate = row("L_ModbusSlave_Baudrate", CB_ModbusSlave_Baudrate, Baudrate_Row);
    CB_ModbusSlave_Parity = Make_List(p, "CB_ModbusSlave_Parity", Parity_Items());
    L_ModbusSlave_Parity = row("L_ModbusSlave_Parity", CB_ModbusSlave_Parity, Parity_Row);
    CB_ModbusSlave_StopBits = Make_List(p, "CB_ModbusSlave_StopBits", StopBits_Items());
    L_ModbusSlave_StopBits = row("L_ModbusSlave_StopBits", CB_ModbusSlave_StopBits, StopBits_Row);
    E_ModbusSlave_IDDevice = Make_Field(p, "E_ModbusSlave_IDDevice");
    L_ModbusSlave_IDDevice = row("L_ModbusSlave_IDDevice", E_ModbusSlave_IDDevice, IDDevice_Row);
    CB_ModbusSlave_ReadInput = Make_Check(p, "CB_ModbusSlave_ReadInput", ReadInput_Row);
    L_ModbusSlave_Remark = new QLabel(p);
    L_ModbusSlave_Remark->setObjectName(QStringLiteral("L_ModbusSlave_Remark"));
    L_ModbusSlave_Remark->setTextFormat(Qt::PlainText);
    L_ModbusSlave_Remark->setWordWrap(true);
    L_ModbusSlave_Remark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The remark goes under the check box: 152 + 17 + 8 = 177.
    L_ModbusSlave_Remark->move(Label_X, ReadInput_Row + Check_Height + Remark_Gap);

    // The remark depends on these four controls only, so the serial-port list is not connected.
    for (QComboBox* list :
         {CB_ModbusSlave_Baudrate, CB_ModbusSlave_Parity, CB_ModbusSlave_StopBits})
        connect(list, &QComboBox::currentIndexChanged, this, &TFParGen::Show_Modbus_Remark);
    connect(E_ModbusSlave_IDDevice, &QLineEdit::textChanged, this, &TFParGen::Show_Modbus_Remark);
}

Key_Field* TFParGen::Make_Key_Field(QWidget* parent, const char* name, Key_Kind kind)
{
    // Every key field shares the dialog's text table and message box.
    auto* field = new Key_Field(parent, name, kind, Texts_Used.Texts, Edge.Messages);
    field->setGeometry(Control_X, 0, Control_Width, Control_Height);
    return field;
}

void TFParGen::Build_Ethernet_Panel()
{
    QWidget* p = CP_Ethernet->Client;
    // The lambda makes one address row: four fields named prefix plus 1 to 4, such as
    // E_Ethernet_IP1 to E_Ethernet_IP4, and three dot labels between them.
    const auto octets = [this, p](const char* prefix, int top) {
        Octet_Fields fields{};
        for (int i = 0; i < 4; ++i) {
            const QByteArray name = QByteArray(prefix) + QByteArray::number(i + 1);
            fields[i] = Make_Field(p, name.constData());
            fields[i]->setGeometry(Octet_X[i], top, Octet_Width, Control_Height);
            Octets->Append(fields[i]);
        }
        for (int i = 0; i < 3; ++i) {
            // prefix + 2 skips the leading "E_", so "E_Ethernet_IP" gives dot labels
            // L_Ethernet_IP_Dot1 to L_Ethernet_IP_Dot3.
            const QByteArray name =
                QByteArray("L_") + (prefix + 2) + "_Dot" + QByteArray::number(i + 1);
            // Each dot stands 3 pixels below the field top.
            QLabel* dot = Make_Label(p, name.constData(), Dot_X[i], top + Control_Raise);
            Set_Label_Text(dot, QStringLiteral("."));
        }
        return fields;
    };
    L_Ethernet_IP = Make_Label(p, "L_Ethernet_IP", Label_X, IP_Row);
    E_Ethernet_IP = octets("E_Ethernet_IP", IP_Field_Top);
    L_Ethernet_SM = Make_Label(p, "L_Ethernet_SM", Label_X, SM_Row);
    E_Ethernet_SM = octets("E_Ethernet_SM", SM_Field_Top);
    CB_Ethernet_En_GAT = Make_Check(p, "CB_Ethernet_En_GAT", GAT_Row);
    // The check box is narrowed to 191 - 14 - 4 = 173 pixels, so it ends before the first octet
    // field of its row.
    CB_Ethernet_En_GAT->setFixedWidth(Control_X - Label_X - 4);
    E_Ethernet_GAT = octets("E_Ethernet_GAT", GAT_Field_Top);
    CB_Ethernet_DNS = Make_Check(p, "CB_Ethernet_DNS", DNS_Row);
    CB_Ethernet_DNS->setFixedWidth(Control_X - Label_X - 4);
    E_Ethernet_DNS = octets("E_Ethernet_DNS", DNS_Field_Top);
}

void TFParGen::Order_TAB_Panels()
{
    // Top to bottom; the panels were created in this order, which is also their keyboard order.
    Panels->Order = {CP_LoRa, CP_Modbus_Slave, CP_Ethernet};
}

void TFParGen::Set_Lang()
{
    using namespace Par_Gen_Text;
    const auto text = [this](int n) { return Texts_Used.Text(n); };
    // A row's label has the room up to its control.
    const auto label = [&text](QLabel* l, int n) {
        // A caption may use the width from the label column to 3 pixels before the control column:
        // 191 - 14 - 3 = 174 pixels.
        Set_Label_Text(l, text(n), Control_X - Label_X - Control_Raise);
    };

    setWindowTitle(text(Caption));
    // Before Build_Contents there are no controls to caption, so only the title is set.
    if (!Built())
        return;
    Set_Label_Text(L_SW_Desc, text(Description));
    Set_Button_Text(Btn_OK, text(OK), text(OK_Hint));
    Set_Button_Text(Btn_Cancel, text(Cancel), text(Cancel_Hint));
    CP_LoRa->Set_Title(QStringLiteral("1. ") + text(LoRa_Title));
    CP_Modbus_Slave->Set_Title(QStringLiteral("2. ") + text(Modbus_Slave_Title));
    CP_Ethernet->Set_Title(QStringLiteral("3. ") + text(Ethernet_Title));

    // Each field's caption beside its control (a check box carries its own) and its hint, in
    // the order of the file's table; a key field makes its own hint, with its count and its
    // bytes in both orders.
    for (const Par_Gen_Field& field : Par_Gen_Table()) {
        // Each table field names its control. A check box gets its caption and hint directly,
        // while other controls get a separate label found by name.
        QWidget* control = findChild<QWidget*>(Control_Name(field));
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            Set_Button_Text(box, text(field.Caption), text(field.Hint));
            continue;
        }
        if (auto* caption = findChild<QLabel*>(Label_Name(field)))
            label(caption, field.Caption);
        if (auto* key = qobject_cast<Key_Field*>(control))
            key->Set_Lang();
        else
            control->setToolTip(text(field.Hint));
    }
    // The room for the remark depends on the language's texts. It is measured again on each
    // language change, before the remark is shown and the panels are laid out.
    Modbus_Remark_Room = Tallest_Modbus_Remark();
    Show_Modbus_Remark();
}

void TFParGen::FormShow()
{
    const QString& path = Session.Files.Par_Gen;
    const Par_Gen_Read read = Read_Par_Gen(path);
    // Show_Fields blocks the change handlers, so the derived values and the layout are computed
    // here, once, from the values as shown.
    Show_Fields(read.Fields);
    Show_Modbus_Remark(); // lays the panels out too
    // The payload shown comes from the table for the shown band and data rate, and it replaces the
    // file's own payload text.
    Set_Max_Payload_Size();
    // The next OK would replace the file: say that what is shown is not what it holds.
    Shown_File.Shown(read.Source == Par_Gen_Source::Unreadable);
    // The warning carries the file problem that the reader reported.
    if (read.Source == Par_Gen_Source::Unreadable)
        Edge.Messages.Warning(Texts_Used.Text(
            Fault(Par_Gen_Text::Warning_File_Unreadable).Add(File_Fault(read.Problem))));
}

void TFParGen::Btn_OKClick()
{
    // Every control is read, hidden rows included, so the hidden key fields are written with the
    // values they keep.
    const Par_Gen_Fields fields = Read_Fields();
    const QString padding = Key_Padding_Question(Texts_Used.Texts, fields);
    // An empty question asks nothing. Declining a non-empty question leaves the dialog open with
    // nothing written.
    if (!padding.isEmpty() && !Edge.Messages.Ask_Yes_No(padding))
        return;
    // The value is 0 when the band or data rate is not in the table, and the check receives it as
    // it is.
    const int max_payload = Find_Max_PayLoad(fields.LoRa_RF_Band, fields.LoRa_DataRate);
    if (const auto fault = Controllo_Dati(fields, max_payload)) {
        Edge.Messages.Error(Texts_Used.Text(*fault));
        return;
    }
    const QString& path = Session.Files.Par_Gen;
    // The file is checked against what FormShow recorded in Shown_File. As with every return
    // before Write_Par_Gen, a refusal leaves the dialog open.
    if (const auto fault = Shown_File.Before_Write(path)) {
        Edge.Messages.Error(Texts_Used.Text(*fault));
        return;
    }
    QString error;
    if (!Write_Par_Gen(path, fields, &error)) {
        Edge.Messages.Error(
            Texts_Used.Text(Fault(Par_Gen_Text::Not_Saved).Add(File_Fault({path, 0, error}))));
        return;
    }
    if (const auto note = Shown_File.After_Write())
        Edge.Messages.Information(Texts_Used.Text(*note));
    // The dialog closes only after the file has been written.
    accept();
}

void TFParGen::CB_LoRa_RF_BandChange()
{
    // The list is refilled first so that the payload reads the new band's first data rate. The
    // layout follows because the sub-band row depends on the band.
    Change_LoRa_DataRate();
    Set_Max_Payload_Size();
    Move_GroupBoxs();
}

void TFParGen::CB_LoRa_DataRateChange()
{
    Set_Max_Payload_Size();
}

void TFParGen::CB_LoRa_Activation_MethodChange()
{
    Move_GroupBoxs();
}

void TFParGen::Change_LoRa_DataRate()
{
    // Clearing and refilling would each emit currentIndexChanged and run CB_LoRa_DataRateChange on
    // a half-built list. With the signals blocked, the callers set the payload themselves
    // afterwards.
    const QSignalBlocker quiet(CB_LoRa_DataRate);
    CB_LoRa_DataRate->clear();
    // The leading :: calls the table's free function of the same name, not this member.
    const QStringList items = ::Change_LoRa_DataRate(Selected_Text(CB_LoRa_RF_Band));
    CB_LoRa_DataRate->addItems(items);
    // An unknown band leaves nothing selected.
    CB_LoRa_DataRate->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

void TFParGen::Set_Max_Payload_Size()
{
    // The field shows "0" when the band or data rate matches nothing in the table.
    E_LoRa_Payload_Size->setText(
        Max_Payload_Text(Selected_Text(CB_LoRa_RF_Band), Selected_Text(CB_LoRa_DataRate)));
}

void TFParGen::Move_GroupBoxs()
{
    // Each repositioning sets its panel's full height, which Restack then uses, so Restack must
    // come last.
    RePosition_Object_LoRa();
    RePosition_Object_Modbus_Slave();
    RePosition_Object_Ethernet();
    Panels->Restack();
}

void TFParGen::RePosition_Object_LoRa()
{
    // The band list holds the table's bands in order, so positions 5 and 6, US915 and
    // US915-Hybrid, show the sub-band row.
    const bool sub_band = LoRa_Band_Has_Sub_Band(CB_LoRa_RF_Band->currentIndex());
    Show_Row(L_LoRa_FrequencySubBand, CB_LoRa_FrequencySubBand, sub_band);
    // Rows run 28 pixels apart from the band row: 9 + 28 = 37 for the first row, or 65 when the
    // sub-band row takes 37.
    int r = Band_Top + Row_Step;
    if (sub_band) {
        Place_Row(L_LoRa_FrequencySubBand, CB_LoRa_FrequencySubBand, r);
        r += Row_Step;
    }
    Place_Row(L_LoRa_Network_Type, CB_LoRa_Network_Type, r);
    // A check box has no separate label, so it stands at the row's label top.
    CB_LoRa_Adaptive_DataRate->move(Label_X, r + Row_Step);
    Place_Row(L_LoRa_DataRate, CB_LoRa_DataRate, r + 2 * Row_Step);
    Place_Row(L_LoRa_Transmission_Type, CB_LoRa_Transmission_Type, r + 3 * Row_Step);
    Place_Row(L_LoRa_Payload_Size, E_LoRa_Payload_Size, r + 4 * Row_Step);
    Place_Row(L_LoRa_JoinEUI, E_LoRa_JoinEUI, r + 5 * Row_Step);
    Place_Row(L_LoRa_Activation_Method, CB_LoRa_Activation_Method, r + 6 * Row_Step);

    // Activation by personalisation shows the address and both session keys, over the air the
    // application key; the hidden fields keep their values.
    const bool abp = CB_LoRa_Activation_Method->currentIndex() == 0;
    Show_Row(L_LoRa_Device_Address, E_LoRa_Device_Address, abp);
    Show_Row(L_LoRa_Network_Session_Key, E_LoRa_Network_Session_Key, abp);
    Show_Row(L_LoRa_Application_Session_Key, E_LoRa_Application_Session_Key, abp);
    Show_Row(L_LoRa_Application_Key, E_LoRa_Application_Key, !abp);
    // The address, key and port rows start after the seven fixed rows. Without the sub-band row,
    // that is 37 + 196 = 233.
    int next = r + 7 * Row_Step;
    if (abp) {
        Place_Row(L_LoRa_Device_Address, E_LoRa_Device_Address, next);
        Place_Row(L_LoRa_Network_Session_Key, E_LoRa_Network_Session_Key, next + Row_Step);
        Place_Row(L_LoRa_Application_Session_Key, E_LoRa_Application_Session_Key,
                  next + 2 * Row_Step);
        next += 3 * Row_Step;
    } else {
        Place_Row(L_LoRa_Application_Key, E_LoRa_Application_Key, next);
        next += Row_Step;
    }
    Place_Row(L_LoRa_FPort, CB_LoRa_FPort, next);
    // The panel ends 12 pixels under the port list. Without the sub-band row and with
    // personalisation, the list's label top is 233 + 84 = 317, its top 314 and its bottom 335, so
    // the full height is 335 + 24 + 12 = 371.
    CP_LoRa->Set_Full_Height(CB_LoRa_FPort->y() + CB_LoRa_FPort->height() + Header_Height +
                             Panel_Bottom_Margin);
}

int TFParGen::Tallest_Modbus_Remark() const
{
    // Every line the lists can choose, with an address in range and out of it; the remark reads
    // nothing else.
    QLabel probe;
    // The probe copies the remark's font and word wrap, so its heightForWidth gives the height the
    // remark would need at Remark_Width.
    probe.setFont(L_ModbusSlave_Remark->font());
    probe.setTextFormat(Qt::PlainText);
    probe.setWordWrap(true);
    Par_Gen_Fields fields;
    int tallest = 0;
    // Every combination of baud rate, parity and stop bits is tried with an address of 1 and of 0.
    // With empty lists the room is 0.
    for (int baud = 0; baud < Baudrate_Items().size(); ++baud)
        for (int parity = 0; parity < Parity_Items().size(); ++parity)
            for (int stop = 0; stop < StopBits_Items().size(); ++stop)
                for (const char* address : {"1", "0"}) {
                    fields.Modbus_Slave_Baudrate = baud;
                    fields.Modbus_Slave_Parity = parity;
                    fields.Modbus_Slave_StopBits = stop;
                    fields.Modbus_Slave_IDDevice = QString::fromLatin1(address);
                    probe.setText(Modbus_Line_Remarks(Texts_Used.Texts, fields).Text());
                    tallest = qMax(tallest, probe.heightForWidth(Remark_Width));
                }
    return tallest;
}

void TFParGen::RePosition_Object_Modbus_Slave()
{
    // The remark takes as many lines as its text needs, and keeps at least the room of the
    // tallest one in this language: the rows under it keep their place while the serial line is
    // being chosen. The panel ends under it.
    L_ModbusSlave_Remark->resize(
        Remark_Width, qMax(Modbus_Remark_Room, L_ModbusSlave_Remark->heightForWidth(Remark_Width)));
    // The full height ends 12 pixels under the remark, header included.
    CP_Modbus_Slave->Set_Full_Height(L_ModbusSlave_Remark->y() + L_ModbusSlave_Remark->height() +
                                     Header_Height + Panel_Bottom_Margin);
}

void TFParGen::Show_Modbus_Remark()
{
    // The remark is read from all controls as they stand. Any warning in it switches its colour to
    // the warning colour.
    const Modbus_Line_Remark remark = Modbus_Line_Remarks(Texts_Used.Texts, Read_Fields());
    QPalette palette = L_ModbusSlave_Remark->palette();
    palette.setColor(QPalette::WindowText,
                     remark.Warnings.isEmpty() ? Note_Colour : Warning_Note_Colour);
    L_ModbusSlave_Remark->setPalette(palette);
    L_ModbusSlave_Remark->setText(remark.Text());
    // The remark's height may have changed with its text, so the panels are laid out again.
    Move_GroupBoxs();
}

void TFParGen::RePosition_Object_Ethernet()
{
    // The Ethernet panel ends under its last row: 94 + 21 + 24 + 12 = 151 pixels.
    CP_Ethernet->Set_Full_Height(E_Ethernet_DNS[3]->y() + E_Ethernet_DNS[3]->height() +
                                 Header_Height + Panel_Bottom_Margin);
}

bool TFParGen::FormMouseWheel(const QPoint& global_position, int delta)
{
    // Only a wheel turn over the scroll area scrolls it; elsewhere the event is handled as usual.
    if (!CPG->rect().contains(CPG->mapFromGlobal(global_position)))
        return false;
    const int lines = QApplication::wheelScrollLines();
    QScrollBar* bar = CPG->verticalScrollBar();
    // Each event moves by the system's number of wheel lines, whatever the size of delta. A
    // positive delta scrolls up.
    for (int i = 0; i < lines; ++i)
        bar->triggerAction(delta > 0 ? QAbstractSlider::SliderSingleStepSub
                                     : QAbstractSlider::SliderSingleStepAdd);
    return true;
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // A sideways tilt is not a vertical wheel turn.
        const int delta = wheel->angleDelta().y();
        // Returning true consumes the event, so a list or field under the pointer does not change
        // its value on the wheel.
        if (delta != 0 && FormMouseWheel(wheel->globalPosition().toPoint(), delta))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

Par_Gen_Fields TFParGen::Read_Fields() const
{
    Par_Gen_Fields f;
    // Lists whose item text is stored give their selected text, or an empty text for no selection.
    // The Modbus lists give their index, which is -1 for none.
    f.LoRa_RF_Band = Selected_Text(CB_LoRa_RF_Band);
    f.LoRa_Network_Type = Selected_Text(CB_LoRa_Network_Type);
    f.LoRa_Adaptive_DataRate = CB_LoRa_Adaptive_DataRate->isChecked();
    f.LoRa_DataRate = Selected_Text(CB_LoRa_DataRate);
    f.LoRa_Transmission_Type = Selected_Text(CB_LoRa_Transmission_Type);
    // The payload field's text is read as shown, and Set_Max_Payload_Size derives that text from
    // the table.
    f.LoRa_Payload_Size = E_LoRa_Payload_Size->text();
    f.LoRa_Activation_Method = Selected_Text(CB_LoRa_Activation_Method);
    f.LoRa_Device_Address = E_LoRa_Device_Address->text();
    f.LoRa_JoinEUI = E_LoRa_JoinEUI->text();
    f.LoRa_Network_Session_Key = E_LoRa_Network_Session_Key->text();
    f.LoRa_Application_Session_Key = E_LoRa_Application_Session_Key->text();
    f.LoRa_Application_Key = E_LoRa_Application_Key->text();
    f.LoRa_FPort = Selected_Text(CB_LoRa_FPort);
    f.LoRa_Frequency_SubBand = Selected_Text(CB_LoRa_FrequencySubBand);
    f.Modbus_Slave_Serial = CB_ModbusSlave_Serial->currentIndex();
    f.Modbus_Slave_Baudrate = CB_ModbusSlave_Baudrate->currentIndex();
    f.Modbus_Slave_Parity = CB_ModbusSlave_Parity->currentIndex();
    f.Modbus_Slave_StopBits = CB_ModbusSlave_StopBits->currentIndex();
    f.Modbus_Slave_IDDevice = E_ModbusSlave_IDDevice->text();
    f.Modbus_Slave_Read_Input_Register = CB_ModbusSlave_ReadInput->isChecked();
    for (size_t i = 0; i < 4; ++i) {
        f.Ethernet_IP[i] = E_Ethernet_IP[i]->text();
        f.Ethernet_SM[i] = E_Ethernet_SM[i]->text();
        f.Ethernet_GAT[i] = E_Ethernet_GAT[i]->text();
        f.Ethernet_DNS[i] = E_Ethernet_DNS[i]->text();
    }
    f.Ethernet_En_GAT = CB_Ethernet_En_GAT->isChecked();
    f.Ethernet_En_DNS = CB_Ethernet_DNS->isChecked();
    return f;
}

void TFParGen::Show_Fields(const Par_Gen_Fields& f)
{
    // The caller lays the window out, recomputes the payload and shows the serial line's remark
    // once everything is in.
    const QSignalBlocker quiet_band(CB_LoRa_RF_Band);
    const QSignalBlocker quiet_rate(CB_LoRa_DataRate);
    const QSignalBlocker quiet_activation(CB_LoRa_Activation_Method);
    const QSignalBlocker quiet_baud(CB_ModbusSlave_Baudrate);
    const QSignalBlocker quiet_parity(CB_ModbusSlave_Parity);
    const QSignalBlocker quiet_stop_bits(CB_ModbusSlave_StopBits);
    const QSignalBlocker quiet_id(E_ModbusSlave_IDDevice);
    Select_Text(CB_LoRa_RF_Band, f.LoRa_RF_Band);
    // The band is selected first, so the data-rate list holds that band's items before the stored
    // data rate is looked up in it.
    Change_LoRa_DataRate();
    Select_Text(CB_LoRa_DataRate, f.LoRa_DataRate);
    Select_Text(CB_LoRa_Network_Type, f.LoRa_Network_Type);
    CB_LoRa_Adaptive_DataRate->setChecked(f.LoRa_Adaptive_DataRate);
    Select_Text(CB_LoRa_Transmission_Type, f.LoRa_Transmission_Type);
    // FormShow replaces this text from the table right after this function returns.
    E_LoRa_Payload_Size->setText(f.LoRa_Payload_Size);
    Select_Text(CB_LoRa_Activation_Method, f.LoRa_Activation_Method);
    // Set_Key_Text shows a stored key that is longer than the field takes in full, instead of
    // cutting it.
    E_LoRa_Device_Address->Set_Key_Text(f.LoRa_Device_Address);
    E_LoRa_JoinEUI->Set_Key_Text(f.LoRa_JoinEUI);
    E_LoRa_Network_Session_Key->Set_Key_Text(f.LoRa_Network_Session_Key);
    E_LoRa_Application_Session_Key->Set_Key_Text(f.LoRa_Application_Session_Key);
    E_LoRa_Application_Key->Set_Key_Text(f.LoRa_Application_Key);
    Select_Text(CB_LoRa_FPort, f.LoRa_FPort);
    Select_Text(CB_LoRa_FrequencySubBand, f.LoRa_Frequency_SubBand);
    // The Modbus lists are set by index, the same form in which Read_Fields stores them.
    CB_ModbusSlave_Serial->setCurrentIndex(f.Modbus_Slave_Serial);
    CB_ModbusSlave_Baudrate->setCurrentIndex(f.Modbus_Slave_Baudrate);
    CB_ModbusSlave_Parity->setCurrentIndex(f.Modbus_Slave_Parity);
    CB_ModbusSlave_StopBits->setCurrentIndex(f.Modbus_Slave_StopBits);
    E_ModbusSlave_IDDevice->setText(f.Modbus_Slave_IDDevice);
    CB_ModbusSlave_ReadInput->setChecked(f.Modbus_Slave_Read_Input_Register);
    for (size_t i = 0; i < 4; ++i) {
        E_Ethernet_IP[i]->setText(f.Ethernet_IP[i]);
        E_Ethernet_SM[i]->setText(f.Ethernet_SM[i]);
        E_Ethernet_GAT[i]->setText(f.Ethernet_GAT[i]);
        E_Ethernet_DNS[i]->setText(f.Ethernet_DNS[i]);
    }
    CB_Ethernet_En_GAT->setChecked(f.Ethernet_En_GAT);
    CB_Ethernet_DNS->setChecked(f.Ethernet_En_DNS);
}
