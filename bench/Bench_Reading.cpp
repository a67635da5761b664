// Figures of the strict, bounded reading: the largest file the program writes (256 + 256 rules
// with long mnemonics), the worst files the readers still accept (a parameter file and a rules
// file at their kind's bound, made of empty elements, the most nodes per byte), and a file over
// the bound, which is refused without being read. Peak memory is the process's high-water mark
// after each step.

#include "Bench_Support.h"
#include "common/File_Access.h"
#include "common/Xml_Doc.h"
#include "params/Par_Gen.h"
#include "params/Par_Gen_Format.h"
#include "rules/Rules_File.h"
#include "rules/Rules_Format.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

long Peak_Kib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A file of size bytes under root made of empty elements.
bool Write_Empty_Elements(const QString& path, const QByteArray& root, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray head = "<" + root + ">";
    const QByteArray tail = "</" + root + ">";
    const qsizetype count = (size - head.size() - tail.size()) / 4;
    return file.write(head + QByteArray("<a/>").repeated(count) + tail) > 0;
}

void Print_Size(const char* what, const QString& path)
{
    std::printf("%-52s %lld bytes, peak memory so far %ld KiB\n", what,
                static_cast<long long>(QFileInfo(path).size()), Peak_Kib());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;

    // The biggest rules file the editor writes: both tables full, every mnemonic 255 characters
    // of the kind that grows most when written ('&' becomes "&amp;").
    Rules_Table up(Rules_Table::Kind::Uplink);
    Rules_Table down(Rules_Table::Kind::Downlink);
    up.Reset(Fixed_Port_Rows);
    down.Reset(Fixed_Port_Rows);
    const QString mnemonic(255, u'&');
    for (int r = 1; r < Fixed_Port_Rows; ++r) {
        for (Rules_Table* t : {&up, &down}) {
            t->Set_Cell(r, Start_Byte_Column, QString::number(1536));
            t->Set_Cell(r, Num_Byte_Column, QString::number(240));
        }
        up.Set_Cell(r, Uplink_Col::Time, QStringLiteral("86400"));
        up.Set_Cell(r, Uplink_Col::Mnemonic, mnemonic);
        down.Set_Cell(r, Downlink_Col::Mnemonic, mnemonic);
    }
    const QString rules = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
    if (!Save_Rules_File(rules, up, down)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(rules));
        return 1;
    }
    Print_Size("largest rules file written", rules);
    Report("  Load_Rules_File (strict check + tree + tables)", 20, [&] {
        Rules_Table u(Rules_Table::Kind::Uplink);
        Rules_Table d(Rules_Table::Kind::Downlink);
        u.Reset(Fixed_Port_Rows);
        d.Reset(Fixed_Port_Rows);
        (void)Load_Rules_File(rules, u, d);
    });

    // The worst accepted rules file: empty elements up to its bound.
    const QString worst_rules = dir.filePath(QStringLiteral("Worst_Rules.xml"));
    if (!Write_Empty_Elements(worst_rules, Rules_Element::Root, Max_Rules_File_Size))
        return 1;
    Print_Size("worst accepted rules file (empty elements)", worst_rules);
    Report("  Load_Rules_File (what the editor does)", 3, [&] {
        Rules_Table u(Rules_Table::Kind::Uplink);
        Rules_Table d(Rules_Table::Kind::Downlink);
        (void)Load_Rules_File(worst_rules, u, d);
    });
    std::printf("%-52s %ld KiB\n", "  peak memory after reading it", Peak_Kib());

    // The worst accepted parameter file: empty elements up to its bound.
    const QString worst = dir.filePath(QStringLiteral("ParGen.xml"));
    if (!Write_Empty_Elements(worst, Par_Gen_Element::Root, Max_Par_Gen_File_Size))
        return 1;
    Print_Size("worst accepted parameter file (empty elements)", worst);
    QByteArray bytes;
    Report("  Read_Program_File", 5,
           [&] { (void)Read_Program_File(worst, bytes, nullptr, Max_Par_Gen_File_Size); });
    Report("  Xml_Parse (strict check + tree)", 3, [&] {
        pugi::xml_document doc;
        (void)Xml_Parse(bytes, doc);
    });
    bytes.clear();
    Report("  Read_Par_Gen (what the window does)", 3, [&] { (void)Read_Par_Gen(worst); });
    std::printf("%-52s %ld KiB\n", "  peak memory after reading it", Peak_Kib());

    // Over the bound by one byte: refused from its size alone.
    const QString over = dir.filePath(QStringLiteral("Over.xml"));
    {
        QFile file(over);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(Max_Par_Gen_File_Size) + 1))
            return 1;
    }
    Report("file one byte over the bound: Read_Par_Gen", 100, [&] { (void)Read_Par_Gen(over); });
    return 0;
}
