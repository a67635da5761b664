// Each kind of file is read only up to its own bound: a file of exactly that size is read, one
// byte more is refused before it is parsed, by every reader of that kind, and the refusal names
// the file and the bound.

#include "Temp_Program.h"
#include "common/File_Access.h"
#include "device/Bank_Images.h"
#include "device/Device_Update_Step.h"
#include "params/Par_Gen.h"
#include "params/Par_Gen_Format.h"
#include "params/Par_Gen_Limits.h"
#include "rules/Payload_Check.h"
#include "rules/Rules_File.h"
#include "rules/Rules_Format.h"
#include "state/Settings_File.h"
#include "state/Settings_Format.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <functional>

namespace {

// A well-formed document of exactly size bytes: the root, a value, and blanks up to the size.
QByteArray Document_Of_Size(const QByteArray& root, const QByteArray& inside, int size)
{
    // The opening tag and the value go first and the closing tag is measured apart, so the padding
    // lands between them. Example: root "a", empty inside, size 10 gives "<a>" (3 bytes), 3
    // blanks, then "</a>" (4 bytes).
    const QByteArray head = "<" + root + ">" + inside;
    const QByteArray tail = "</" + root + ">";
    // The blanks keep the document well formed while the byte count matches size exactly, which
    // the test checks with QFileInfo before any reader runs.
    return head + QByteArray(size - head.size() - tail.size(), ' ') + tail;
}

// The settings reader reports no refusal, so the row needs a value that only a successful read
// gives back: this language name.
const QByteArray Settings_Inside = "<lastlang><language>Italiano</language></lastlang>";

// What a reader made of a file: the message of its refusal, or nothing when it read the file.
using Reader = std::function<std::optional<Fault>(const Temp_Program&, const Project_Files&)>;

// Each reader shows refusal its own way (an enum, a bool, an empty path). This folds them into one
// optional Fault, so every row is checked alike.
std::optional<Fault> Problem_If(bool refused, const File_Problem& problem)
{
    return refused ? std::optional(File_Fault(problem)) : std::nullopt;
}

} // namespace

// Registers the std::function type so that a QTest column can hold a reader.
Q_DECLARE_METATYPE(Reader)

class Test_File_Bounds : public QObject {
    Q_OBJECT
private slots:
    void Refused_One_Byte_Over_Its_Bound_data();
    void Refused_One_Byte_Over_Its_Bound();
};

// One row per reader. A file kind appears in as many rows as it has readers, so each reader is
// held to the same bound.
void Test_File_Bounds::Refused_One_Byte_Over_Its_Bound_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("root");
    QTest::addColumn<int>("limit");
    QTest::addColumn<Reader>("read");

    // The window's reader marks a refused file as Unreadable and carries its problem.
    const Reader par_gen_window = [](const Temp_Program&, const Project_Files& files) {
        const Par_Gen_Read read = Read_Par_Gen(files.Par_Gen);
        return Problem_If(read.Source == Par_Gen_Source::Unreadable, read.Problem);
    };
    // The limits reader reports refusal only as Malformed, with the problem returned through its
    // out-parameter.
    const Reader par_gen_limits = [](const Temp_Program&, const Project_Files& files) {
        Par_Gen_Limits limits;
        File_Problem problem;
        return Problem_If(Read_Par_Gen_Limits(files.Par_Gen, limits, &problem) ==
                              Xml_Load_Result::Malformed,
                          problem);
    };
    // Loading the rules gives no result code for refusal; a non-empty problem path is the sign.
    const Reader rules_editor = [](const Temp_Program&, const Project_Files& files) {
        Rules_Table up(Rules_Table::Kind::Uplink);
        Rules_Table down(Rules_Table::Kind::Downlink);
        const Rules_Load_Report report = Load_Rules_File(files.Set_Access, up, down);
        return Problem_If(!report.Problem.Path.isEmpty(), report.Problem);
    };
    // The image builder reads both files named in Project_Files, so it serves the rows of both
    // kinds.
    const Reader image_builder = [](const Temp_Program&, const Project_Files& files) {
        Bin_Images images;
        File_Problem problem;
        return Problem_If(!Build_Bin_Images(files, images, &problem), problem);
    };
    // The update step already returns an optional Fault, so its Error is passed on unchanged.
    const Reader update_step = [](const Temp_Program&, const Project_Files& files) {
        Bin_Images images;
        return Check_Configuration(files, images).Error;
    };
    // The file is read from the temporary folder by name, since Project_Files does not name it.
    // The "defaults" fault names no file, which is why the size message is not checked for this
    // row.
    const Reader settings = [](const Temp_Program& fx, const Project_Files&) {
        // The settings file is never reported: one that is refused gives the defaults.
        const Program_Settings read = Read_Settings(fx.Path(QStringLiteral("Fabricor.xml")));
        return read.Language_Name == QStringLiteral("Italiano")
                   ? std::nullopt
                   : std::optional(Fault().Add_Words(QStringLiteral("defaults")));
    };

    // The column holds QByteArray, and QTest needs each cell in exactly the column's type, so the
    // roots are converted first.
    const QByteArray par_gen_root = Par_Gen_Element::Root;
    const QByteArray rules_root = Rules_Element::Root;
    const QByteArray settings_root = Settings_Element::Root;
    QTest::newRow("parameter file, window")
        << Par_Gen_File_Name << par_gen_root << Max_Par_Gen_File_Size << par_gen_window;
    QTest::newRow("parameter file, rules editor's limits")
        << Par_Gen_File_Name << par_gen_root << Max_Par_Gen_File_Size << par_gen_limits;
    QTest::newRow("parameter file, image builder")
        << Par_Gen_File_Name << par_gen_root << Max_Par_Gen_File_Size << image_builder;
    QTest::newRow("parameter file, update step")
        << Par_Gen_File_Name << par_gen_root << Max_Par_Gen_File_Size << update_step;
    QTest::newRow("rules file, editor")
        << Rules_File_Name << rules_root << Max_Rules_File_Size << rules_editor;
    QTest::newRow("rules file, image builder")
        << Rules_File_Name << rules_root << Max_Rules_File_Size << image_builder;
    QTest::newRow("rules file, update step")
        << Rules_File_Name << rules_root << Max_Rules_File_Size << update_step;
    QTest::newRow("settings") << QStringLiteral("Fabricor.xml") << settings_root
                              << Max_Settings_File_Size << settings;
}

void Test_File_Bounds::Refused_One_Byte_Over_Its_Bound()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, root);
    QFETCH(int, limit);
    QFETCH(Reader, read);

    // Each bound must sit below the general Max_File_Size. Otherwise the file one byte over could
    // be caught by the general bound, and the message would name the wrong limit.
    QVERIFY(limit < Max_File_Size);
    // Only the settings document carries a value. The other documents hold a bare root, so their
    // readers may object to missing fields, but never to the size.
    const QByteArray inside = file == QStringLiteral("Fabricor.xml") ? Settings_Inside : "";
    // Two sizes: exactly at the bound, then one byte over. A fresh Temp_Program each time keeps
    // the second file from seeing what the first left behind.
    for (const int size : {limit, limit + 1}) {
        Temp_Program fx;
        // Every reader gets the same set of paths, and the file written is one of them.
        const Project_Files files{fx.Path(Par_Gen_File_Name), fx.Path(Rules_File_Name),
                                  fx.Path(QStringLiteral("bin"))};
        const QString path = fx.Write_File(file, Document_Of_Size(root, inside, size));
        // Confirms that the generated document really has the size under test, so the bound is
        // probed at its exact edge.
        QCOMPARE(QFileInfo(path).size(), qint64(size));
        const std::optional<Fault> refused = read(fx, files);
        // At the bound, a reader may still refuse the file for its contents, so only the absence
        // of the size message is checked.
        if (size == limit) {
            // Read; whatever else a reader says of a file without fields, it is not its size.
            const QString said = refused ? fx.State->Texts.Text(*refused) : QString();
            QVERIFY2(!said.contains(QStringLiteral("larger than")), qPrintable(said));
            continue;
        }
        // One byte over, every reader must refuse.
        QVERIFY(refused);
        // Refused settings only fall back to the defaults, with no message to compare.
        if (file == QStringLiteral("Fabricor.xml"))
            continue;
        // The message must end with the native path and the bound. For example, with a limit of
        // 1000 it ends in "<path>: larger than the limit of 1000 bytes".
        QVERIFY2(fx.State->Texts.Text(*refused).endsWith(
                     QDir::toNativeSeparators(path) +
                     QStringLiteral(": larger than the limit of ") + QString::number(limit) +
                     QStringLiteral(" bytes")),
                 qPrintable(fx.State->Texts.Text(*refused)));
    }
}

QTEST_GUILESS_MAIN(Test_File_Bounds)
#include "Test_File_Bounds.moc"
