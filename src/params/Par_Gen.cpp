#include "params/Par_Gen.h"

#include "common/Identity.h"
#include "common/Text_Utils.h"
#include "common/Xml_Doc.h"
#include "params/Par_Gen_Format.h"
#include "params/Region_Table.h"

namespace {

const Octet_Texts Default_IP = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"),
                                QStringLiteral("10")};
const Octet_Texts Default_SM = {QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("255"),
                                QStringLiteral("0")};
const Octet_Texts Default_GAT = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"),
                                 QStringLiteral("1")};
const Octet_Texts Default_DNS = {QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("8"),
                                 QStringLiteral("8")};

// Position of the data rate a new configuration starts with, in the list of its band.
constexpr int Default_DataRate_Position = 6;

// Reading: each element looked up by exact name among the root's children; a missing or
// unreadable element gives the field its fallback.
class Element_Reader {
public:
    explicit Element_Reader(pugi::xml_node root) : Root(root) {}

    // An item text selects the item it equals exactly; any other text leaves no selection.
    QString Item(const char* name, const QStringList& items, const QString& fallback) const
    {
        QString text;
        if (!Xml_Child_Text(Root, name, text))
            return fallback;
        return items.contains(text) ? text : QString();
    }

    // A position outside the list leaves no selection (-1).
    int Position(const char* name, const QStringList& items, int fallback) const
    {
        QString text;
        if (!Xml_Child_Text(Root, name, text))
            return fallback;
        const int position = Text_To_Int(text, fallback);
        return position >= 0 && position < items.size() ? position : -1;
    }

    bool Flag(const char* name, bool fallback) const
    {
        QString text;
        if (!Xml_Child_Text(Root, name, text))
            return fallback;
        return text == QLatin1String(Par_Gen_Ticked);
    }

    QString Field(const char* name, const QString& fallback) const
    {
        return Xml_Child_Text_Or(Root, name, fallback);
    }

    Octet_Texts Octets(const char* prefix, const Octet_Texts& fallback) const
    {
        Octet_Texts octets;
        for (size_t i = 0; i < octets.size(); ++i)
            octets[i] = Field(Octet_Element(prefix, int(i)).constData(), fallback[i]);
        return octets;
    }

private:
    pugi::xml_node Root;
};

Par_Gen_Fields Read_Fields(pugi::xml_node root)
{
    using namespace Par_Gen_Element;
    const Element_Reader in(root);
    Par_Gen_Fields f;
    f.LoRa_RF_Band = in.Item(LoRa_RF_Band, LoRa_Band_Names(), LoRa_Band_Names().first());
    f.LoRa_Network_Type =
        in.Item(LoRa_Network_Type, Network_Type_Items(), Network_Type_Items().first());
    f.LoRa_Adaptive_DataRate = in.Flag(LoRa_Adaptive_DataRate, false);

    // The data rate is looked up in the list of the band just read; with no match the list's
    // first item is selected (nothing, when the band matched no band either).
    const QStringList rates = Change_LoRa_DataRate(f.LoRa_RF_Band);
    f.LoRa_DataRate = in.Item(LoRa_DataRate, rates, QString());
    if (f.LoRa_DataRate.isEmpty())
        f.LoRa_DataRate = rates.value(0);

    f.LoRa_Transmission_Type = in.Item(LoRa_Transmission_Type, Transmission_Type_Items(),
                                       Transmission_Type_Items().first());
    f.LoRa_Payload_Size = in.Field(LoRa_Payload_Size, QStringLiteral("0"));
    f.LoRa_Activation_Method = in.Item(LoRa_Activation_Method, Activation_Method_Items(),
                                       Activation_Method_Items().first());
    f.LoRa_Device_Address = in.Field(LoRa_Device_Address, QString());
    f.LoRa_JoinEUI = in.Field(LoRa_JoinEUI, QString());
    f.LoRa_Network_Session_Key = in.Field(LoRa_Network_Session_Key, QString());
    f.LoRa_Application_Session_Key = in.Field(LoRa_Application_Session_Key, QString());
    f.LoRa_Application_Key = in.Field(LoRa_Application_Key, QString());
    f.LoRa_FPort = in.Item(LoRa_FPort, FPort_Items(), FPort_Items().first());
    f.LoRa_Frequency_SubBand = in.Item(LoRa_Frequency_SubBand, Frequency_SubBand_Items(),
                                       Frequency_SubBand_Items().first());

    f.Modbus_Slave_Serial = in.Position(Modbus_Slave_Serial, Serial_Items(), 0);
    f.Modbus_Slave_Baudrate = in.Position(Modbus_Slave_Baudrate, Baudrate_Items(), 7);
    f.Modbus_Slave_Parity = in.Position(Modbus_Slave_Parity, Parity_Items(), 0);
    f.Modbus_Slave_StopBits = in.Position(Modbus_Slave_StopBits, StopBits_Items(), 0);
    f.Modbus_Slave_IDDevice = in.Field(Modbus_Slave_IDDevice, QStringLiteral("10"));
    // A file without this element opens ticked, unlike a new configuration.
    f.Modbus_Slave_Read_Input_Register = in.Flag(Modbus_Slave_Read_Input_Register, true);

    f.Ethernet_IP = in.Octets(Ethernet_IP, Default_IP);
    f.Ethernet_SM = in.Octets(Ethernet_SM, Default_SM);
    f.Ethernet_GAT = in.Octets(Ethernet_GAT, Default_GAT);
    f.Ethernet_En_GAT = in.Flag(Ethernet_En_GAT, false);
    f.Ethernet_DNS = in.Octets(Ethernet_DNS, Default_DNS);
    f.Ethernet_En_DNS = in.Flag(Ethernet_En_DNS, false);
    return f;
}

void Add_Octets(pugi::xml_node root, const char* prefix, const Octet_Texts& octets)
{
    for (size_t i = 0; i < octets.size(); ++i)
        Xml_Add_Text_Element(root, Octet_Element(prefix, int(i)).constData(), octets[i]);
}

QString Flag_Text(bool ticked)
{
    return QString::fromLatin1(ticked ? Par_Gen_Ticked : Par_Gen_Not_Ticked);
}

void Build_Document(const Par_Gen_Fields& f, pugi::xml_document& doc)
{
    using namespace Par_Gen_Element;
    doc.reset();
    pugi::xml_node root = doc.append_child(Root);
    doc.append_child(pugi::node_comment).set_value(Xml_Utf8(Project_File_Comment).c_str());

    Xml_Add_Text_Element(root, LoRa_RF_Band, f.LoRa_RF_Band);
    Xml_Add_Text_Element(root, LoRa_Network_Type, f.LoRa_Network_Type);
    Xml_Add_Text_Element(root, LoRa_Adaptive_DataRate, Flag_Text(f.LoRa_Adaptive_DataRate));
    Xml_Add_Text_Element(root, LoRa_DataRate, f.LoRa_DataRate);
    Xml_Add_Text_Element(root, LoRa_Transmission_Type, f.LoRa_Transmission_Type);
    Xml_Add_Text_Element(root, LoRa_Payload_Size, f.LoRa_Payload_Size);
    Xml_Add_Text_Element(root, LoRa_Activation_Method, f.LoRa_Activation_Method);
    Xml_Add_Text_Element(root, LoRa_Device_Address, f.LoRa_Device_Address);
    Xml_Add_Text_Element(root, LoRa_JoinEUI, f.LoRa_JoinEUI);
    Xml_Add_Text_Element(root, LoRa_Network_Session_Key, f.LoRa_Network_Session_Key);
    Xml_Add_Text_Element(root, LoRa_Application_Session_Key, f.LoRa_Application_Session_Key);
    Xml_Add_Text_Element(root, LoRa_Application_Key, f.LoRa_Application_Key);
    Xml_Add_Text_Element(root, LoRa_FPort, f.LoRa_FPort);
    Xml_Add_Text_Element(root, LoRa_Frequency_SubBand, f.LoRa_Frequency_SubBand);

    Xml_Add_Text_Element(root, Modbus_Slave_Serial, QString::number(f.Modbus_Slave_Serial));
    Xml_Add_Text_Element(root, Modbus_Slave_Baudrate, QString::number(f.Modbus_Slave_Baudrate));
    Xml_Add_Text_Element(root, Modbus_Slave_Parity, QString::number(f.Modbus_Slave_Parity));
    Xml_Add_Text_Element(root, Modbus_Slave_StopBits, QString::number(f.Modbus_Slave_StopBits));
    Xml_Add_Text_Element(root, Modbus_Slave_IDDevice, f.Modbus_Slave_IDDevice);
    Xml_Add_Text_Element(root, Modbus_Slave_Read_Input_Register,
                         Flag_Text(f.Modbus_Slave_Read_Input_Register));

    Add_Octets(root, Ethernet_IP, f.Ethernet_IP);
    Add_Octets(root, Ethernet_SM, f.Ethernet_SM);
    Add_Octets(root, Ethernet_GAT, f.Ethernet_GAT);
    Xml_Add_Text_Element(root, Ethernet_En_GAT, Flag_Text(f.Ethernet_En_GAT));
    Add_Octets(root, Ethernet_DNS, f.Ethernet_DNS);
    Xml_Add_Text_Element(root, Ethernet_En_DNS, Flag_Text(f.Ethernet_En_DNS));
}

} // namespace

const QStringList& Network_Type_Items()
{
    static const QStringList items = {QStringLiteral("Private"), QStringLiteral("Public")};
    return items;
}

const QStringList& Transmission_Type_Items()
{
    static const QStringList items = {QStringLiteral("Unconfirmed"), QStringLiteral("Confirmed")};
    return items;
}

bool Is_Confirmed_Transmission(const QString& transmission_type)
{
    return transmission_type == Transmission_Type_Items()[1];
}

bool Is_Public_Network(const QString& network_type)
{
    return Upper_Text(Trim_Text(network_type)) == Upper_Text(Network_Type_Items()[1]);
}

const QStringList& Activation_Method_Items()
{
    static const QStringList items = {QStringLiteral("Activation by Personalization [ABP]"),
                                      QStringLiteral("Over-the-Air Activation [OTAA]")};
    return items;
}

const QStringList& FPort_Items()
{
    static const QStringList items = {QStringLiteral("Fixed"), QStringLiteral("Variable")};
    return items;
}

const QStringList& Frequency_SubBand_Items()
{
    static const QStringList items = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                      QStringLiteral("7"), QStringLiteral("8")};
    return items;
}

const QStringList& Serial_Items()
{
    static const QStringList items = {QStringLiteral("RS232"), QStringLiteral("RS485")};
    return items;
}

const QStringList& Baudrate_Items()
{
    static const QStringList items = {QStringLiteral("1200"),  QStringLiteral("2400"),
                                      QStringLiteral("4800"),  QStringLiteral("9600"),
                                      QStringLiteral("19200"), QStringLiteral("38400"),
                                      QStringLiteral("57600"), QStringLiteral("115200")};
    return items;
}

const QStringList& Parity_Items()
{
    static const QStringList items = {QStringLiteral("NONE"), QStringLiteral("ODD"),
                                      QStringLiteral("EVEN")};
    return items;
}

const QStringList& StopBits_Items()
{
    static const QStringList items = {QStringLiteral("1 Stop Bits"), QStringLiteral("2 Stop Bits")};
    return items;
}

Par_Gen_Fields Default_Par_Gen_Fields()
{
    Par_Gen_Fields f;
    f.LoRa_RF_Band = LoRa_Band_Names().first();
    f.LoRa_Network_Type = Network_Type_Items().first();
    f.LoRa_DataRate = Change_LoRa_DataRate(f.LoRa_RF_Band).value(Default_DataRate_Position);
    f.LoRa_Transmission_Type = Transmission_Type_Items().first();
    f.LoRa_Payload_Size = QStringLiteral("0");
    f.LoRa_Activation_Method = Activation_Method_Items().first();
    f.LoRa_FPort = FPort_Items().first();
    f.LoRa_Frequency_SubBand = Frequency_SubBand_Items().first();
    f.Modbus_Slave_Serial = 0;
    f.Modbus_Slave_Baudrate = 7;
    f.Modbus_Slave_Parity = 0;
    f.Modbus_Slave_StopBits = 0;
    f.Modbus_Slave_IDDevice = QStringLiteral("10");
    f.Modbus_Slave_Read_Input_Register = false;
    f.Ethernet_IP = Default_IP;
    f.Ethernet_SM = Default_SM;
    f.Ethernet_GAT = Default_GAT;
    f.Ethernet_DNS = Default_DNS;
    return f;
}

Par_Gen_Read Read_Par_Gen(const QString& path)
{
    pugi::xml_document doc;
    File_Problem problem;
    switch (Xml_Load_Rooted(path, doc, &problem)) {
    case Xml_Load_Result::Loaded:
        return {Read_Fields(Xml_First_Node(doc)), Par_Gen_Source::File, {}};
    case Xml_Load_Result::Missing:
        return {Default_Par_Gen_Fields(), Par_Gen_Source::Missing, {}};
    case Xml_Load_Result::Malformed:
        break;
    }
    return {Default_Par_Gen_Fields(), Par_Gen_Source::Unreadable, problem};
}

Par_Gen_Fields Read_Par_Gen_Fields(const pugi::xml_node& root)
{
    return Read_Fields(root);
}

QByteArray Par_Gen_Bytes(const Par_Gen_Fields& fields)
{
    pugi::xml_document doc;
    Build_Document(fields, doc);
    return Xml_To_Bytes(doc);
}

bool Write_Par_Gen(const QString& path, const Par_Gen_Fields& fields, QString* error)
{
    if (!Check_Own_Folder(path, error))
        return false;
    pugi::xml_document doc;
    Build_Document(fields, doc);
    return Xml_Save(doc, path, error, File_Mode::Owner_Only);
}
