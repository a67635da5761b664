/*
 * Turns a template configuration and a device list into many new configurations, in two stages.
 * Read_Fleet_Template reads the template's parameters, its rules file as raw bytes and its sheet,
 * after checking that its images can be built. Plan_Fleet copies the template for each row,
 * applies the row's values through Apply_Row, optionally generates missing keys into both the
 * device and the list, and keeps each row's first problem, using hash tables to find names,
 * DevEUIs and ABP addresses that an earlier row already has. Create_Fleet refuses a plan with
 * problems, writes every configuration into a staging folder, syncs it, then renames each folder
 * into place, moving back those already published if one rename fails.
 */
#include "manage/Fleet_Create.h"

#include "common/Atomic_Save.h"
#include "common/Deferred_Sync.h"
#include "common/File_Access.h"
#include "common/Os_File.h"
#include "common/Staging_Folder.h"
#include "common/Text_Utils.h"
#include "device/Device_Update_Step.h"
#include "manage/Fleet_Texts.h"
#include "params/Par_Gen.h"
#include "params/Par_Gen_Check.h"
#include "params/Par_Gen_Help.h"
#include "params/Region_Table.h"
#include "rules/Rules_Format.h"
#include "state/Configurations.h"
#include "state/Project_Files.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <optional>

namespace {

namespace C = Fleet_Column;

// A hexadecimal column: where its value goes and the key field it fills; the digits it takes are
// the field's (Key_Bytes), or the DevEUI's.
struct Hex_Column {
    // The column name, looked up through Fleet_List::Value and Set_Value.
    const char* Column;
    QString Par_Gen_Fields::*Field; // nullptr: the sheet's DevEUI
    std::optional<Key_Kind> Key;

    // Two hex digits per byte: a 16-byte key needs 32 digits, and the DevEUI entry uses
    // DevEUI_Bytes.
    int Digits() const { return 2 * (Key ? Key_Bytes(*Key) : DevEUI_Bytes); }
    // A key the list may leave to be generated: the 16-byte keys, never an identity (DevEUI,
    // JoinEUI, device address) that belongs to the device or the network.
    bool Generated() const { return Key && Key_Bytes(*Key) == 16; }
};

// Apply_Row checks these columns in this order and Generate_Keys fills them in it; Generated()
// selects only the entries whose key is 16 bytes long.
const Hex_Column Hex_Columns[] = {
    {C::Dev_EUI, nullptr, std::nullopt},
    {C::Join_EUI, &Par_Gen_Fields::LoRa_JoinEUI, Key_Kind::JoinEUI},
    {C::App_Key, &Par_Gen_Fields::LoRa_Application_Key, Key_Kind::Application_Key},
    {C::Dev_Addr, &Par_Gen_Fields::LoRa_Device_Address, Key_Kind::Device_Address},
    {C::Nwk_S_Key, &Par_Gen_Fields::LoRa_Network_Session_Key, Key_Kind::Network_Session_Key},
    {C::App_S_Key, &Par_Gen_Fields::LoRa_Application_Session_Key,
     Key_Kind::Application_Session_Key},
};

Fault Column_Fault(int line, const char* column, const Fault& reason)
{
    // The line number goes into the Line_Column text, followed by the column name, a colon and the
    // reason.
    return Fault(Fleet_Text::Line_Column, {line})
        .Add_Words(QLatin1String(column))
        .Add_Words(QStringLiteral(": "))
        .Add(reason);
}

// Applies the row's values to device; the first value that is wrong, by its column.
std::optional<Fault> Apply_Row(const Fleet_List& list, const Fleet_Row& row, Fleet_Device& device)
{
    // An empty cell keeps the template's value; any other value must pass the hex check and the
    // exact digit count before it replaces the target.
    for (const Hex_Column& hex : Hex_Columns) {
        const QString value = list.Value(row, hex.Column);
        if (value.isEmpty())
            continue;
        // Clean_Key_Paste decides what counts as hex, and its cleaned Digits, not the raw cell,
        // are what is stored and compared.
        const Key_Paste digits = Clean_Key_Paste(value);
        if (!digits.Accepted)
            return Column_Fault(row.Line, hex.Column, Fault(Fleet_Text::Hex_Only));
        if (digits.Digits.size() != hex.Digits())
            return Column_Fault(row.Line, hex.Column,
                                Fault(Fleet_Text::Hex_Digits_Needed, {hex.Digits()}));
        // A null field pointer selects the sheet's DevEUI instead of a parameter.
        QString& target = hex.Field ? device.Fields.*hex.Field : device.Sheet.DevEUI;
        // A column counts as a change only when it differs from the template's value, so a row
        // that repeats the template lists no change.
        if (target != digits.Digits)
            device.Changes.append(QLatin1String(hex.Column));
        target = digits.Digits;
    }
    if (const QString ip = list.Value(row, C::IP_Address); !ip.isEmpty()) {
        Octet_Texts octets;
        // The four octet texts are compared as a whole with the template's address.
        if (!Split_IPv4_Text(ip, octets[0], octets[1], octets[2], octets[3]))
            return Column_Fault(row.Line, C::IP_Address, Fault(Fleet_Text::IPv4_Needed));
        if (octets != device.Fields.Ethernet_IP)
            device.Changes.append(QLatin1String(C::IP_Address));
        device.Fields.Ethernet_IP = octets;
    }
    if (const QString id = list.Value(row, C::Modbus_ID); !id.isEmpty()) {
        // After the range check the text is stored exactly as the cell holds it.
        if (!IDDevice_In_Range(id))
            return Column_Fault(row.Line, C::Modbus_ID, Fault(Fleet_Text::Modbus_ID_Needed));
        if (id != device.Fields.Modbus_Slave_IDDevice)
            device.Changes.append(QLatin1String(C::Modbus_ID));
        device.Fields.Modbus_Slave_IDDevice = id;
    }
    const std::pair<const char*, QString Commissioning_Sheet::*> sheet_columns[] = {
        {C::Serial_Number, &Commissioning_Sheet::Serial_Number},
        {C::Site, &Commissioning_Sheet::Site},
        {C::Customer, &Commissioning_Sheet::Customer}};
    for (const auto& [column, member] : sheet_columns) {
        const QString value = list.Value(row, column);
        // The sheet columns get no format check here; Plan_Fleet checks their lengths later
        // through Check_Commissioning.
        if (value.isEmpty() || value == device.Sheet.*member)
            continue;
        device.Changes.append(QLatin1String(column));
        device.Sheet.*member = value;
    }
    // On a fault the device may already hold earlier columns' values; Plan_Fleet keeps it together
    // with its Problem.
    return std::nullopt;
}

// Generates the keys the activation needs that the row leaves empty, into the device and the list.
void Generate_Keys(Fleet_List& list, int index, Fleet_Device& device)
{
    // Only keys the device's activation needs are generated, and only where the row's cell is
    // empty.
    const QList<Key_Kind> in_use = Keys_In_Use(device.Fields);
    for (const Hex_Column& hex : Hex_Columns) {
        // The check looks at the list's cell, not at the device field, so a key taken from the
        // template is replaced by a generated one when the row leaves the cell empty.
        if (!hex.Generated() || !in_use.contains(*hex.Key) ||
            !list.Value(list.Rows[index], hex.Column).isEmpty())
            continue;
        const QString key = Random_Key_Digits(Key_Bytes(*hex.Key));
        device.Fields.*hex.Field = key;
        // Set_Value adds the column to the list when it is missing, so the written list carries
        // every generated key.
        list.Set_Value(index, hex.Column, key);
        device.Generated.append(QLatin1String(hex.Column));
        // A generated key also counts as a change of the template's value.
        device.Changes.append(QLatin1String(hex.Column));
    }
}

} // namespace

std::optional<Fault> Read_Fleet_Template(const QString& folder, Fleet_Template& read)
{
    // Starts from an empty template; a fault returned later still leaves Folder and any earlier
    // members set.
    read = Fleet_Template{};
    read.Folder = folder;
    const Project_Files files = Project_Files_Of(folder);
    const Par_Gen_Read par_gen = Read_Par_Gen(files.Par_Gen);
    // Only a missing parameter file marks the folder as no template; every other source goes on to
    // Check_Update.
    if (par_gen.Source == Par_Gen_Source::Missing)
        return Fault(Fleet_Text::Not_A_Template).Add_Words(QDir::toNativeSeparators(folder));
    Bin_Images images;
    // The built images are discarded; only the check's fault matters here.
    if (const std::optional<Fault> error = Check_Update(files, images))
        return Fault(Fleet_Text::Template).Add(*error);
    read.Fields = par_gen.Fields;
    QByteArray rules;
    File_Problem problem;
    // The rules are kept as raw bytes and copied unchanged into each device; a missing file leaves
    // Rules empty, so no device gets a rules file.
    switch (Read_Program_File(files.Set_Access, rules, &problem, Max_Rules_File_Size)) {
    case File_Read::Read:
        read.Rules = rules;
        break;
    case File_Read::Missing:
        break;
    case File_Read::Refused:
        return Fault(Fleet_Text::Template).Add(File_Fault(problem));
    }
    if (const std::optional<Fault> fault = Read_Commissioning(folder, read.Sheet))
        return Fault(Fleet_Text::Template).Add(*fault);
    return std::nullopt;
}

QString Activation_Short_Name(const Par_Gen_Fields& fields)
{
    // Item 0 gives ABP and item 1 gives OTAA; any other text, including one not in the list (index
    // -1), gives an empty name.
    switch (Activation_Method_Items().indexOf(fields.LoRa_Activation_Method)) {
    case 0:
        return QStringLiteral("ABP");
    case 1:
        return QStringLiteral("OTAA");
    default:
        return {};
    }
}

bool Fleet_Plan::Keys_Generated() const
{
    return std::any_of(Devices.begin(), Devices.end(),
                       [](const Fleet_Device& device) { return !device.Generated.isEmpty(); });
}

QList<Fault> Fleet_Plan::Problems() const
{
    QList<Fault> problems;
    for (const Fleet_Device& device : Devices)
        if (device.Problem)
            problems.append(*device.Problem);
    return problems;
}

Fleet_Plan Plan_Fleet(const Fleet_Template& from, const Fleet_List& list,
                      const QString& projects_folder, bool generate_keys)
{
    Fleet_Plan plan;
    plan.List = list;
    // Each table maps a value to the first line that used it, so a repeat is reported as the same
    // as that line; names are case-folded, so "Pump" and "pump" clash.
    QHash<QString, int> names;     // folded name: line
    QHash<QString, int> dev_euis;  // DevEUI: line
    QHash<QString, int> addresses; // device address of ABP devices: line
    // Computed once from the template's band and data rate, which no column changes, so one value
    // serves every row.
    const int max_payload = Find_Max_PayLoad(from.Fields.LoRa_RF_Band, from.Fields.LoRa_DataRate);
    for (int k = 0; k < plan.List.Rows.size(); ++k) {
        const Fleet_Row& row = plan.List.Rows[k];
        Fleet_Device device;
        device.Line = row.Line;
        device.Name = plan.List.Value(row, C::Name);
        // Every device starts as a full copy of the template's parameters and sheet.
        device.Fields = from.Fields;
        device.Sheet = from.Sheet;
        // The checks run in this order and stop at the first fault, which becomes the row's
        // Problem.
        auto problem = [&]() -> std::optional<Fault> {
            if (device.Name.isEmpty())
                return Column_Fault(row.Line, C::Name, Fault(Fleet_Text::Name_Needed));
            if (auto refused = Check_New_Configuration(projects_folder, device.Name))
                return Column_Fault(row.Line, C::Name, *refused);
            const QString folded = device.Name.toCaseFolded();
            if (names.contains(folded))
                return Column_Fault(row.Line, C::Name,
                                    Fault(Fleet_Text::Same_As_Line, {names[folded]}));
            // A name is registered only after it passes the checks above, so a refused name is not
            // reported again against later rows.
            names.insert(folded, row.Line);
            if (auto wrong = Apply_Row(plan.List, row, device))
                return wrong;
            // Keys are generated before the duplicate and parameter checks, so a row that fails
            // later still has its generated keys in the list.
            if (generate_keys)
                Generate_Keys(plan.List, k, device);
            if (!device.Sheet.DevEUI.isEmpty()) {
                // A row without a DevEUI value inherits the template's, so if the template has
                // one, a second such row is reported as a repeat of the first.
                if (dev_euis.contains(device.Sheet.DevEUI))
                    return Column_Fault(
                        row.Line, C::Dev_EUI,
                        Fault(Fleet_Text::Same_As_Line, {dev_euis[device.Sheet.DevEUI]}));
                dev_euis.insert(device.Sheet.DevEUI, row.Line);
            }
            if (Activation_Short_Name(device.Fields) == QLatin1String("ABP") &&
                !device.Fields.LoRa_Device_Address.isEmpty()) {
                // Upper-cased so that addresses differing only in letter case count as the same.
                const QString address = device.Fields.LoRa_Device_Address.toUpper();
                if (addresses.contains(address))
                    return Column_Fault(row.Line, C::Dev_Addr,
                                        Fault(Fleet_Text::Same_As_Line, {addresses[address]}));
                addresses.insert(address, row.Line);
            }
            if (auto wrong = Check_Commissioning(device.Sheet))
                return Fault(Fleet_Text::Line, {row.Line}).Add(*wrong);
            // The parameters are checked as a whole against the template's maximum payload, and
            // the fault is prefixed with the line.
            if (auto wrong = Controllo_Dati(device.Fields, max_payload))
                return Fault(Fleet_Text::Line, {row.Line}).Add(*wrong);
            return std::nullopt;
        }();
        // Every row yields a device, even one with a problem, so Problems returns faults in row
        // order.
        device.Problem = problem;
        plan.Devices.append(device);
    }
    return plan;
}

std::optional<Fault> Create_Fleet(const Fleet_Template& from, const Fleet_Plan& plan,
                                  const QString& projects_folder)
{
    // A plan with any problem writes nothing, not even the staging folder.
    if (const QList<Fault> problems = plan.Problems(); !problems.isEmpty())
        return problems.first();
    Staging_Folder staging(projects_folder);
    if (!staging.Valid())
        return File_Fault({projects_folder, 0, staging.Error(), {}});
    // Nobody sees the staging folder: its files reach the disk together before it is published.
    Deferred_Sync deferred(staging.Path());
    for (const Fleet_Device& device : plan.Devices) {
        const QString folder = staging.Path() + u'/' + device.Name;
        const Project_Files files = Project_Files_Of(folder);
        // Creating the bin folder also creates the configuration folder that holds it; errno is
        // read right after the failed call.
        if (!QDir().mkpath(files.Bin_Folder))
            return File_Fault({folder, 0, Os::Error_Text(errno), {}});
        QString error;
        if (!Write_Par_Gen(files.Par_Gen, device.Fields, &error))
            return File_Fault({files.Par_Gen, 0, error, {}});
        // A rules file is written only when the template had one.
        if (from.Rules && !Atomic_Save(files.Set_Access, *from.Rules, &error))
            return File_Fault({files.Set_Access, 0, error, {}});
        // An empty sheet is not written.
        if (!device.Sheet.Is_Empty())
            if (auto fault = Write_Commissioning(folder, device.Sheet))
                return fault;
        Bin_Images images;
        // The images are rebuilt from the files just written, so each configuration is checked as
        // the update step checks it before its images are saved.
        const Configuration_Check check = Check_Configuration(files, images);
        if (check.Error)
            return Fault(Fleet_Text::Line, {device.Line}).Add(*check.Error);
        if (auto fault = Save_Update_Images(files, check.Read, images))
            return Fault(Fleet_Text::Line, {device.Line}).Add(*fault);
    }
    {
        QString error;
        QString failed;
        // On a failure, failed names the file that could not be synced.
        if (!deferred.Sync(&error, &failed))
            return File_Fault({failed, 0, error, {}});
    }
    // Every configuration is whole: they appear, or none does.
    QStringList published;
    for (const Fleet_Device& device : plan.Devices) {
        QString error;
        const QString target = projects_folder + u'/' + device.Name;
        // Each staged folder is renamed into projects_folder in plan order; on the first failure,
        // the folders already moved are renamed back into staging.
        if (Rename_No_Replace(staging.Path() + u'/' + device.Name, target, &error, false)) {
            published.append(device.Name);
            continue;
        }
        for (const QString& name : published)
            Rename_No_Replace(projects_folder + u'/' + name, staging.Path() + u'/' + name);
        return File_Fault({target, 0, error, {}});
    }
    // The new names on disk, once for them all, as far as the system can: they are there either
    // way.
    Sync_Folder(projects_folder);
    Sync_Folder(staging.Path());
    return std::nullopt;
}

QString Generated_List_Path(const QString& list_path)
{
    const QFileInfo info(list_path);
    // The suffix is compared without regard to case: "list.CSV" gives "list.generated.csv",
    // "a.b.csv" gives "a.b.generated.csv", and "list.txt" gives "list.txt.generated.csv".
    const QString base = info.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
                             ? info.completeBaseName()
                             : info.fileName();
    return QDir(info.path()).filePath(base + QStringLiteral(".generated.csv"));
}

std::optional<Fault> Write_Generated_List(const QString& path, const Fleet_List& list)
{
    QString error;
    // Saved for the owner only, since the list may hold generated keys.
    if (!Atomic_Save(path, Fleet_List_Bytes(list), &error, File_Mode::Owner_Only))
        return File_Fault({path, 0, error, {}});
    return std::nullopt;
}
