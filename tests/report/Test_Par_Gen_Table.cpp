// Every row of the parameter file's table, changed alone: the file gives it back, the comparison
// names it, the report shows it (hidden when it is a key) and the device image changes where the
// row says, and nowhere else.

#include "Par_Gen_Walk.h"
#include "Temp_Program.h"
#include "common/Xml_Doc.h"
#include "device/Bank_Images.h"
#include "manage/Config_Compare.h"
#include "manage/Content_Texts.h"
#include "params/Par_Gen.h"
#include "report/Report_Content.h"
#include "state/Project_Files.h"

#include <QDateTime>
#include <QDir>
#include <QTest>

#include <set>

namespace {

// Gives Bank1_Output for the parameters image and Bank2_Output for any other value, so a None
// image would also land on bank 2; the test checks that the field's image is not None before
// relying on this.
const QByteArray& Image_Of(const Bin_Images& images, Par_Gen_Image which)
{
    return which == Par_Gen_Image::Parameters ? images.Bank1_Output : images.Bank2_Output;
}

// The offsets the image gives the fields whose stored texts differ.
std::set<int> Changed_Places(const Par_Gen_Fields& a, const Par_Gen_Fields& b, Par_Gen_Image which)
{
    // Collects, for one image, every byte that a changed field may touch: a row at offset 16 with
    // width 4 whose stored texts differ adds 16, 17, 18 and 19. Rows of the other image are
    // skipped, since their offsets index a different array.
    std::set<int> places;
    for (const Par_Gen_Field& row : Par_Gen_Table())
        if (row.Image == which && Stored_Text(row, a) != Stored_Text(row, b))
            for (int k = 0; k < row.Image_Width; ++k)
                places.insert(row.Image_Offset + k);
    // A change anywhere in the parameters image also moves its four checksum bytes, so they are
    // allowed even though no table row covers them.
    if (which == Par_Gen_Image::Parameters)
        for (int k = 0; k < 4; ++k)
            places.insert(Bank1_Offset::Checksum + k);
    return places;
}

// Searches the sections in order and returns the first row with that caption, or null; the pointer
// refers into the report and must not outlive it.
const Report_Row* Report_Row_Of(const Commissioning_Report& report, const QString& caption)
{
    for (const Report_Section& section : report.Sections)
        for (const Report_Row& row : section.Rows)
            if (row.Caption == caption)
                return &row;
    return nullptr;
}

} // namespace

class Test_Par_Gen_Table : public QObject {
    Q_OBJECT

private slots:
    void Every_Field_Travels_data()
    {
        QTest::addColumn<int>("index");
        // One data row per field the walk covers; the index selects that field in Par_Gen_Table.
        Add_Walk_Rows([](const char* name, int index) { QTest::newRow(name) << index; });
    }
    void Every_Field_Travels()
    {
        QFETCH(int, index);
        const Par_Gen_Field& field = Par_Gen_Table()[static_cast<size_t>(index)];
        const Par_Gen_Fields a = Walk_Base(field);
        const Par_Gen_Fields b = Walk_Changed(field, a);
        // The walk must change this field's stored text, or every later check that looks for a
        // difference would have nothing to find.
        QVERIFY(Stored_Text(field, a) != Stored_Text(field, b));

        Temp_Program fx;
        const Text_Table& texts = fx.State->Texts;
        // A is written from the serialised bytes and B through Write_Par_Gen, so the file writer
        // is exercised as well as the serialiser.
        fx.Write_File("A/ParGen.xml", Par_Gen_Bytes(a));
        QVERIFY(QDir().mkpath(fx.Path("B")));
        QVERIFY(Write_Par_Gen(fx.Path("B/ParGen.xml"), b));

        // Written and read back, under its own name.
        const Par_Gen_Read read = Read_Par_Gen(fx.Path("B/ParGen.xml"));
        QCOMPARE(read.Source, Par_Gen_Source::File);
        // The read must come from the file itself and give back every field, not only the walked
        // one.
        QVERIFY(read.Fields == b);
        pugi::xml_document doc;
        QVERIFY(Xml_Parse(Par_Gen_Bytes(b), doc));
        // The element named after the field must hold the stored text, checked on the parsed XML
        // itself rather than through the reader.
        QCOMPARE(Xml_Child_Text_Or(Xml_First_Node(doc), Element_Name(field).constData(), {}),
                 Stored_Text(field, b));

        // The comparison names the rows of the fields that changed, this one among them.
        const QString caption = texts.Text(field.Caption);
        QSet<QString> changed;
        // The walk may change other fields along with this one, so the expected set holds every
        // caption whose stored text differs, not just the walked field's.
        for (const Par_Gen_Field& row : Par_Gen_Table())
            if (Stored_Text(row, a) != Stored_Text(row, b))
                changed.insert(texts.Text(row.Caption));
        QVERIFY(changed.contains(caption));
        Configuration_Comparison comparison;
        QCOMPARE(Compare_Configurations(fx.Path("A"), fx.Path("B"), texts, false, comparison),
                 std::nullopt);
        QSet<QString> named;
        for (const Compared_Field& f : comparison.Fields) {
            if (f.Differs)
                named.insert(f.Caption);
            if (f.Caption == caption)
                QCOMPARE(f.Hidden, field.Key);
        }
        // Equal sets: the comparison misses no changed row and names no unchanged one; inside the
        // loop, the walked field's row is also required to be hidden exactly when the field is a
        // key.
        QCOMPARE(named, changed);

        // The report shows it, a key only when asked for.
        for (const bool with_keys : {false, true}) {
            Commissioning_Report first;
            Commissioning_Report second;
            // One fixed date for both reports, so their rows differ only through the
            // configuration.
            const QDateTime date(QDate(2024, 5, 1), QTime(12, 0));
            QCOMPARE(Build_Commissioning_Report(fx.Path("A"), texts, with_keys, date, first),
                     std::nullopt);
            QCOMPARE(Build_Commissioning_Report(fx.Path("B"), texts, with_keys, date, second),
                     std::nullopt);
            const Report_Row* before = Report_Row_Of(first, caption);
            const Report_Row* after = Report_Row_Of(second, caption);
            QVERIFY(before && after);
            // A key in a report built without keys must show the hidden text and must not leak the
            // new value; in every other case the row must show a different value after the change.
            if (field.Key && !with_keys) {
                QCOMPARE(after->Value, texts.Text(Content_Text::Hidden));
                QVERIFY(!after->Value.contains(Stored_Text(field, b)));
            } else {
                QVERIFY2(before->Value != after->Value, qPrintable(after->Value));
            }
        }

        // The image changes where the row says, and only where changed fields lie.
        QVERIFY(field.Image != Par_Gen_Image::None);
        Bin_Images first;
        Bin_Images second;
        QVERIFY(Build_Bin_Images(Project_Files_Of(fx.Path("A")), first));
        QVERIFY(Build_Bin_Images(Project_Files_Of(fx.Path("B")), second));
        const QByteArray& before = Image_Of(first, field.Image);
        const QByteArray& after = Image_Of(second, field.Image);
        // The bytes at the row's own offset and width must differ between the two builds.
        QVERIFY(before.mid(field.Image_Offset, field.Image_Width) !=
                after.mid(field.Image_Offset, field.Image_Width));
        for (const Par_Gen_Image which : {Par_Gen_Image::Parameters, Par_Gen_Image::LoRaWAN}) {
            const std::set<int> places = Changed_Places(a, b, which);
            const QByteArray& x = Image_Of(first, which);
            const QByteArray& y = Image_Of(second, which);
            // Every byte that differs in either image must lie in a changed field's span or in the
            // checksum; the failure message gives the offset in hexadecimal.
            for (int k = 0; k < x.size(); ++k)
                if (x[k] != y[k])
                    QVERIFY2(places.count(k), qPrintable(QString::number(k, 16)));
        }
    }
};

QTEST_GUILESS_MAIN(Test_Par_Gen_Table)
#include "Test_Par_Gen_Table.moc"
