// Figures of fleets: a list of 1000 devices into 1000 checked configurations with their images
// (keys generated), and the registration file for those 1000 configurations, in both formats.

#include "Bench_Support.h"
#include "manage/Commissioning_Sheet.h"
#include "manage/Fleet_Create.h"
#include "manage/Registration_Export.h"
#include "params/Par_Gen.h"
#include "params/Region_Table.h"
#include "state/Project_Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Devices = 1000;

QByteArray Device_List()
{
    QByteArray csv = "name;dev_eui;ip_address;modbus_id;serial_number\n";
    for (int k = 0; k < Devices; ++k)
        csv += "Device " + QByteArray::number(k) + ";70B3D57ED" +
               QByteArray::number(k, 16).rightJustified(7, '0').toUpper() + ";10.0." +
               QByteArray::number(k / 250) + '.' + QByteArray::number(k % 250 + 1) + ';' +
               QByteArray::number(k % 247 + 1) + ";SN" + QByteArray::number(k) + '\n';
    return csv;
}

// True only when the file opens and every byte is written; a short write counts as failure.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString projects = dir.path() + QStringLiteral("/PROJECTS");
    const QString template_folder = dir.path() + QStringLiteral("/Template");
    QDir().mkpath(template_folder + QStringLiteral("/bin"));
    QDir().mkpath(projects);
    Par_Gen_Fields f = Default_Par_Gen_Fields();
    f.LoRa_RF_Band = QStringLiteral("EU868");
    // Data rate and payload size are taken from the region tables for the band, so the template
    // carries a pair those tables agree on.
    f.LoRa_DataRate = Change_LoRa_DataRate(f.LoRa_RF_Band).first();
    f.LoRa_Payload_Size = Max_Payload_Text(f.LoRa_RF_Band, f.LoRa_DataRate);
    f.LoRa_Activation_Method = Activation_Method_Items()[1];
    f.LoRa_JoinEUI = QStringLiteral("0000000000000000");
    Write_Par_Gen(template_folder + u'/' + Par_Gen_File_Name, f);
    // The template's rules are one enabled uplink rule and an empty downlink section.
    Write(template_folder + u'/' + Rules_File_Name,
          "<LoRaWAN_Set_Access>\n  <LoRaWAN_Uplink>\n    <row Enable=\"Y\" StartByte=\"10\" "
          "NumByte=\"4\" Mnemonic=\"Level\" />\n  </LoRaWAN_Uplink>\n  <LoRaWAN_Downlink />\n"
          "</LoRaWAN_Set_Access>\n");
    const QString list_path = dir.path() + QStringLiteral("/devices.csv");
    Write(list_path, Device_List());

    // One clock runs through reading, planning and creating, so the created figure includes the
    // planned one.
    QElapsedTimer clock;
    clock.start();
    Fleet_List list;
    Fleet_Template from;
    // Both readers signal failure with a true result; if the list fails, the template is not read.
    if (Read_Fleet_List(list_path, list) || Read_Fleet_Template(template_folder, from)) {
        std::fprintf(stderr, "the list or the template cannot be read\n");
        return 1;
    }
    const Fleet_Plan plan = Plan_Fleet(from, list, projects, true);
    const double planned = Elapsed_Ms(clock);
    // Creation stops at the first failing step: problems in the plan skip writing the generated
    // list, and a failed list skips Create_Fleet.
    if (!plan.Problems().isEmpty() ||
        Write_Generated_List(Generated_List_Path(list_path), plan.List) ||
        Create_Fleet(from, plan, projects)) {
        std::fprintf(stderr, "the fleet cannot be created\n");
        return 1;
    }
    const double created = Elapsed_Ms(clock);
    std::printf("%d rows into configurations with images: %.0f ms (read and checked %.0f ms)\n",
                Devices, created, planned);

    // One folder per planned device, named after it under the projects folder; the registration
    // file is built from these.
    QStringList folders;
    for (const Fleet_Device& device : plan.Devices)
        folders << projects + u'/' + device.Name;
    for (const Registration_Format format :
         {Registration_Format::TTN_CSV, Registration_Format::TTN_JSON}) {
        Registration_Options options;
        options.Format = format;
        // Every run overwrites the same output file, and Report makes one untimed call before the
        // five timed ones.
        const QString file = dir.path() + QStringLiteral("/register.out");
        const char* name = format == Registration_Format::TTN_CSV ? "ttn-csv" : "ttn-json";
        Report(qPrintable(QStringLiteral("registration file of %1 configurations, %2")
                              .arg(Devices)
                              .arg(QLatin1String(name))),
               5, [&] {
                   if (Write_Registration(folders, options, file))
                       std::fprintf(stderr, "the registration file cannot be written\n");
               });
    }
    return 0;
}
