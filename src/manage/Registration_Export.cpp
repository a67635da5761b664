/*
 * Turns configuration folders into a bulk-import file for The Things Stack. Write_Registration
 * first checks the LoRaWAN version, then reads each folder through Read_Registration_Device. That
 * function loads the parameters and the commissioning sheet, checks the DevEUI and the keys the
 * activation uses, and picks the frequency plan. Device IDs are compared across all folders before
 * anything is written. Registration_Bytes then renders the devices either as compact JSON objects,
 * one per line, or as a ";"-separated table whose key columns depend on the activation methods
 * present.
 */
#include "manage/Registration_Export.h"

#include "common/Atomic_Save.h"
#include "common/File_Access.h"
#include "manage/Commissioning_Sheet.h"
#include "manage/Commissioning_Texts.h"
#include "manage/Fleet_Create.h"
#include "manage/Fleet_Texts.h"
#include "params/Par_Gen.h"
#include "params/Par_Gen_Help.h"
#include "state/Project_Files.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One band's entry: the band name as the parameters carry it, and the plan ID. A "%1" in the ID
// marks a plan that needs the sub-band filled in.
struct Plan {
    const char* Band;
    const char* Plan; // "%1": the sub-band
};

// The bands the device offers and The Things Stack's plans for them.
const Plan Plans[] = {
    {"EU868", "EU_863_870_TTN"},
    {"US915", "US_902_928_FSB_%1"},
    {"US915-Hybrid", "US_902_928_FSB_%1"},
    {"AU915", "AU_915_928_FSB_2"},
    {"AS923", "AS_923"},
    {"KR920", "KR_920_923_TTN"},
    {"IN865", "IN_865_867"},
};

// True only when text has exactly digits characters, each an ASCII hex digit in either case. An
// empty text fails on length for any positive digits.
bool Complete_Hex(const QString& text, int digits)
{
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](QChar c) {
               const char16_t u = c.unicode();
               return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
           });
}

// Quotes a value only when it holds the ";" separator, a quote or a line break, and doubles inner
// quotes. For example, a;b becomes "a;b" and say "hi" becomes "say ""hi""".
QString Csv_Value(const QString& value)
{
    if (!value.contains(u';') && !value.contains(u'"') && !value.contains(u'\n') &&
        !value.contains(u'\r'))
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Wraps a key's hex text as an object with a single "key" member, the shape in which the JSON
// export places every key.
QJsonObject Key(const QString& key)
{
    return QJsonObject{{QStringLiteral("key"), key}};
}

} // namespace

// The first entry whose band matches decides, and a plan without "%1" ignores the sub-band.
// Otherwise the sub-band must parse as an integer from 1 to 8: US915 with "2" gives
// US_902_928_FSB_2, while "0", "9" or "x" give empty. A band not in the table also gives empty.
QString Frequency_Plan_Of(const QString& band, const QString& sub_band)
{
    for (const Plan& plan : Plans) {
        if (band != QLatin1String(plan.Band))
            continue;
        const QString id = QLatin1String(plan.Plan);
        if (!id.contains(QLatin1String("%1")))
            return id;
        bool number = false;
        const int n = sub_band.toInt(&number);
        return number && n >= 1 && n <= 8 ? id.arg(n) : QString();
    }
    return {};
}

// Only these two exact strings are known. Write_Registration takes an empty result as an unknown
// version and refuses before reading any folder.
QString MAC_Version_Of(const QString& version)
{
    if (version == QLatin1String("1.0.2"))
        return QStringLiteral("MAC_V1_0_2");
    if (version == QLatin1String("1.0.3"))
        return QStringLiteral("MAC_V1_0_3");
    return {};
}

// Accepts the same two inputs as MAC_Version_Of, so any version that passes that check also gets a
// PHY version here.
QString PHY_Version_Of(const QString& version)
{
    if (version == QLatin1String("1.0.2"))
        return QStringLiteral("PHY_V1_0_2_REV_B");
    if (version == QLatin1String("1.0.3"))
        return QStringLiteral("PHY_V1_0_3_REV_A");
    return {};
}

// Compatibility decomposition splits accented letters into a base letter and combining marks, and
// the loop drops the marks. Any other character outside a-z and 0-9 sets a pending hyphen. That
// hyphen is written only before the next kept character, so runs collapse to one hyphen and none
// appears at the start. For example, "Pumpe Nord #2" gives "pumpe-nord-2", and "É" gives "e",
// which becomes "device-e".
QString Device_ID_Of(const QString& name)
{
    const QString plain = name.normalized(QString::NormalizationForm_KD).toLower();
    QString id;
    bool hyphen = false;
    for (const QChar c : plain) {
        const char16_t u = c.unicode();
        if (c.isMark())
            continue; // an accent of the letter before
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) {
            if (hyphen && !id.isEmpty())
                id += u'-';
            hyphen = false;
            id += c;
        } else {
            hyphen = true;
        }
    }
    if (id.size() < 3)
        id = id.isEmpty() ? QStringLiteral("device") : QStringLiteral("device-") + id;
    // Cutting to 36 characters can leave a hyphen at the end, so trailing hyphens are removed
    // after the cut.
    id.truncate(36);
    while (id.endsWith(u'-'))
        id.chop(1);
    return id;
}

// Fills name and ID before any check, so a refusal leaves the device partly filled. Later
// refusals, such as a missing frequency plan, come after the keys are already set.
std::optional<Fault> Read_Registration_Device(const QString& folder,
                                              const Registration_Options& options,
                                              Registration_Device& device)
{
    device = Registration_Device{};
    device.Name = QFileInfo(folder).fileName();
    device.ID = Device_ID_Of(device.Name);
    const Project_Files files = Project_Files_Of(folder);
    const Par_Gen_Read read = Read_Par_Gen(files.Par_Gen);
    // An unreadable parameters file and a missing one are both refused as file faults that name
    // the file.
    if (read.Source == Par_Gen_Source::Unreadable)
        return File_Fault(read.Problem);
    if (read.Source == Par_Gen_Source::Missing)
        return File_Fault(Missing_File_Problem(files.Par_Gen));
    Commissioning_Sheet sheet;
    if (auto fault = Read_Commissioning(folder, sheet))
        return fault;
    // An empty DevEUI gets its own message here; otherwise the digit check would report it as
    // incomplete.
    if (sheet.DevEUI.isEmpty())
        return Fault(Fleet_Text::No_DevEUI).Add_Words(device.Name);
    if (!Complete_Hex(sheet.DevEUI, 2 * DevEUI_Bytes))
        return Fault(Fleet_Text::Key_Incomplete)
            .Add_Words(device.Name + QStringLiteral(": "))
            .Add_Text(Commissioning_Text::DevEUI);
    const Par_Gen_Fields& f = read.Fields;
    const QString activation = Activation_Short_Name(f);
    if (activation.isEmpty())
        return Fault(Fleet_Text::No_Activation).Add_Words(device.Name);
    // Any activation name other than "OTAA" is treated as personalised.
    device.OTAA = activation == QLatin1String("OTAA");
    // Only the keys Keys_In_Use reports for these parameters are checked. The first one that is
    // not all its hex digits refuses the device.
    for (const Key_Kind kind : Keys_In_Use(f))
        if (!Complete_Hex(Key_Text(f, kind), 2 * Key_Bytes(kind)))
            return Fault(Fleet_Text::Key_Incomplete)
                .Add_Words(device.Name + QStringLiteral(": "))
                .Add_Text(Key_Caption_Text(kind));
    device.Dev_EUI = sheet.DevEUI.toUpper();
    // A device personalised needs no JoinEUI; one that is not whole is left out.
    if (device.OTAA || Complete_Hex(f.LoRa_JoinEUI, 2 * Key_Bytes(Key_Kind::JoinEUI)))
        device.Join_EUI = f.LoRa_JoinEUI.toUpper();
    // Only the key fields of the device's activation are filled. The others stay empty, so they
    // export as empty CSV cells and never reach the JSON.
    if (device.OTAA) {
        device.App_Key = f.LoRa_Application_Key.toUpper();
    } else {
        device.Dev_Addr = f.LoRa_Device_Address.toUpper();
        device.Nwk_S_Key = f.LoRa_Network_Session_Key.toUpper();
        device.App_S_Key = f.LoRa_Application_Session_Key.toUpper();
    }
    // A plan named in options overrides every device's band. Otherwise the band and sub-band
    // choose the plan, and an empty result refuses the device with the band in the message.
    device.Frequency_Plan = options.Frequency_Plan.isEmpty()
                                ? Frequency_Plan_Of(f.LoRa_RF_Band, f.LoRa_Frequency_SubBand)
                                : options.Frequency_Plan;
    if (device.Frequency_Plan.isEmpty())
        return Fault(Fleet_Text::No_Frequency_Plan)
            .Add_Words(device.Name + QStringLiteral(": ") + f.LoRa_RF_Band);
    return std::nullopt;
}

QByteArray Registration_Bytes(const QList<Registration_Device>& devices,
                              const Registration_Options& options)
{
    // Computed once from the options and written unchanged for every device.
    const QString mac = MAC_Version_Of(options.LoRaWAN_Version);
    const QString phy = PHY_Version_Of(options.LoRaWAN_Version);
    QByteArray bytes;
    // Each device becomes one compact object plus a newline, so the output is a stream of lines
    // rather than a single array. The join_eui member is left out when it is empty.
    if (options.Format == Registration_Format::TTN_JSON) {
        for (const Registration_Device& d : devices) {
            QJsonObject ids{{QStringLiteral("device_id"), d.ID},
                            {QStringLiteral("dev_eui"), d.Dev_EUI}};
            if (!d.Join_EUI.isEmpty())
                ids.insert(QStringLiteral("join_eui"), d.Join_EUI);
            QJsonObject device{{QStringLiteral("ids"), ids},
                               {QStringLiteral("name"), d.Name},
                               {QStringLiteral("lorawan_version"), mac},
                               {QStringLiteral("lorawan_phy_version"), phy},
                               {QStringLiteral("frequency_plan_id"), d.Frequency_Plan},
                               {QStringLiteral("supports_join"), d.OTAA}};
            if (d.OTAA) {
                device.insert(QStringLiteral("root_keys"),
                              QJsonObject{{QStringLiteral("app_key"), Key(d.App_Key)}});
            } else {
                // A LoRaWAN 1.0 network session key is the forwarding network key of 1.1.
                device.insert(
                    QStringLiteral("session"),
                    QJsonObject{
                        {QStringLiteral("dev_addr"), d.Dev_Addr},
                        {QStringLiteral("keys"),
                         QJsonObject{{QStringLiteral("app_s_key"), Key(d.App_S_Key)},
                                     {QStringLiteral("f_nwk_s_int_key"), Key(d.Nwk_S_Key)}}}});
            }
            bytes += QJsonDocument(device).toJson(QJsonDocument::Compact) + '\n';
        }
        return bytes;
    }
    // The header follows the mix of devices. An OTAA-only list gets app_key, an ABP-only list gets
    // the three session columns, and a mixed list gets all four, with each device leaving the
    // other method's cells empty. Rows match the header's width because the same two flags choose
    // both.
    const bool otaa = std::any_of(devices.begin(), devices.end(),
                                  [](const Registration_Device& d) { return d.OTAA; });
    const bool abp = std::any_of(devices.begin(), devices.end(),
                                 [](const Registration_Device& d) { return !d.OTAA; });
    QStringList header{"id",
                       "dev_eui",
                       "join_eui",
                       "name",
                       "frequency_plan_id",
                       "lorawan_version",
                       "lorawan_phy_version"};
    if (otaa)
        header.append(QStringLiteral("app_key"));
    if (abp)
        header += QStringList{"dev_addr", "app_s_key", "nwk_s_key"};
    // Lines end in "\n", and the text is written as UTF-8 without a byte order mark.
    QString text = header.join(u';') + u'\n';
    for (const Registration_Device& d : devices) {
        QStringList values{d.ID, d.Dev_EUI, d.Join_EUI, Csv_Value(d.Name), d.Frequency_Plan,
                           mac,  phy};
        if (otaa)
            values.append(d.App_Key);
        if (abp)
            values += QStringList{d.Dev_Addr, d.App_S_Key, d.Nwk_S_Key};
        text += values.join(u';') + u'\n';
    }
    return text.toUtf8();
}

// Folders are read in order, and the first refusal is returned unchanged.
std::optional<Fault> Write_Registration(const QStringList& folders,
                                        const Registration_Options& options, const QString& file)
{
    if (MAC_Version_Of(options.LoRaWAN_Version).isEmpty())
        return Fault(Fleet_Text::Unknown_Version).Add_Words(options.LoRaWAN_Version);
    QList<Registration_Device> devices;
    // Maps each device ID to the name that produced it, so a clash can name both configurations.
    // For example, "Pumpe 1" and "pumpe-1" both give pumpe-1.
    QHash<QString, QString> ids; // device ID: the configuration's name
    for (const QString& folder : folders) {
        Registration_Device device;
        if (auto fault = Read_Registration_Device(folder, options, device))
            return fault;
        if (ids.contains(device.ID))
            return Fault(Fleet_Text::Same_Device_ID)
                .Add_Words(ids[device.ID] + QStringLiteral(", ") + device.Name +
                           QStringLiteral(" (") + device.ID + u')');
        ids.insert(device.ID, device.Name);
        devices.append(device);
    }
    QString error;
    // The whole file is built in memory before saving, so a refusal writes nothing. A save failure
    // becomes a file fault carrying the path and the error text.
    if (!Atomic_Save(file, Registration_Bytes(devices, options), &error, File_Mode::Owner_Only))
        return File_Fault({file, 0, error, {}});
    return std::nullopt;
}
