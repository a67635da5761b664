// Figures of the update step before the update dialog opens: payload check, both images built,
// both files saved and read back, for a configuration with 256 uplink and 256 downlink rules; plus
// each part.

#include "Bench_Support.h"
#include "device/Bank_Images.h"
#include "device/Device_Update_Step.h"
#include "params/Par_Gen.h"
#include "rules/Payload_Check.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// 256 uplink rules of 4 bytes at k * 4 cover bytes 0 to 1023 without overlap, and 256 downlink
// rules of 2 bytes at k * 2 cover 0 to 511. FPort k % 223 + 1 runs 1..223 and wraps, so k = 223 is
// on port 1 again.
QByteArray Full_Rules_File()
{
    QByteArray xml = "<LoRaWAN_Set_Access>\n  <LoRaWAN_Uplink>\n";
    for (int k = 0; k < 256; ++k)
        xml += "    <row Enable=\"Y\" StartByte=\"" + QByteArray::number(k * 4) +
               "\" NumByte=\"4\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"60\" FPort=\"" +
               QByteArray::number(k % 223 + 1) + "\" Mnemonic=\"uplink rule " +
               QByteArray::number(k) + "\"/>\n";
    xml += "  </LoRaWAN_Uplink>\n  <LoRaWAN_Downlink>\n";
    for (int k = 0; k < 256; ++k)
        xml += "    <row Enable=\"Y\" StartByte=\"" + QByteArray::number(k * 2) +
               "\" NumByte=\"2\" FPort=\"" + QByteArray::number(k % 223 + 1) +
               "\" Mnemonic=\"downlink rule " + QByteArray::number(k) + "\"/>\n";
    return xml + "  </LoRaWAN_Downlink>\n</LoRaWAN_Set_Access>\n<!--SW_VERSION = 1.002-->\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    AppState state(dir.path());
    QDir().mkpath(state.Projects_Folder + QStringLiteral("/Bench/bin"));
    state.Activate_Configuration(QStringLiteral("Bench"));

    Par_Gen_Fields p = Default_Par_Gen_Fields();
    p.LoRa_Payload_Size = QStringLiteral("242");
    p.LoRa_JoinEUI = QStringLiteral("70B3D57ED0000001");
    p.LoRa_Network_Session_Key = QStringLiteral("000102030405060708090A0B0C0D0E0F");
    // Both setup writes must succeed; otherwise the bench stops with exit code 1 before anything
    // is timed.
    if (!Write_Par_Gen(state.Files.Par_Gen, p))
        return 1;
    QFile rules(state.Files.Set_Access);
    if (!rules.open(QIODevice::WriteOnly) || rules.write(Full_Rules_File()) < 0)
        return 1;
    rules.close();

    Bin_Images images;
    // One untimed update step runs first. A Fault here is printed in the program's texts and ends
    // the run, so the timed runs measure a configuration that passes.
    if (const std::optional<Fault> error = Prepare_Update(state.Files, images)) {
        std::fprintf(stderr, "%s\n", qPrintable(state.Texts.Text(*error)));
        return 1;
    }
    std::printf("configuration: 256 uplink + 256 downlink enabled rules, rules file %lld bytes\n",
                static_cast<long long>(QFile(state.Files.Set_Access).size()));

    const int repeats = 200;
    // The whole step is timed first, then its parts one by one on the same files; each Report adds
    // one untimed warm-up call.
    Report("update step: check, build, save, read back", repeats,
           [&] { Prepare_Update(state.Files, images); });
    Report("  payload check", repeats,
           [&] { Check_Config_LoraWAN(state.Files.Par_Gen, state.Files.Set_Access); });
    Report("  build both images", repeats, [&] { Build_Bin_Images(state.Files, images); });
    Report("  save bank1.bin and bank2.bin", repeats,
           [&] { Save_Bin_Images(state.Files.Bin_Folder, images); });
    // Runs after the save above, so the bin folder holds freshly written images to read.
    Report("  read both images back", repeats, [&] { Check_Bin_Images(state.Files.Bin_Folder); });
    return 0;
}
