// The help around the parameter fields: key counts, pasted and generated keys, copy forms, the
// padding question and the Modbus line remarks.

#include "common/Text_Utils.h"
#include "params/Par_Gen_Help.h"
#include "params/Par_Gen_Texts.h"
#include "texts/Text_Table.h"

#include <QMap>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A test vector key: its bytes are known in every form.
const QString Known_Key = QStringLiteral("2B7E151628AED2A6ABF7158809CF4F3C");

// Builds a table holding the default texts; every expected string below uses that English wording.
Text_Table English()
{
    Text_Table t;
    t.Fill_Default_Texts();
    return t;
}

// Cycles through the digits 1 to 9 and then 0, so Digits(12) is "123456789012". Every character is
// a hexadecimal digit, and two digits make one byte, so Digits(32) exactly fills a 16-byte key.
QString Digits(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::number((i + 1) % 10);
    return text;
}

// Each character must be a hexadecimal digit and equal its own upper-case form, so "2B" passes
// while "2b" and "2G" fail; an empty text passes.
bool Only_Upper_Hex(const QString& text)
{
    for (const QChar c : text)
        if (!Is_Hex_Digit(c) || c != Upper_Text(QString(c))[0])
            return false;
    return true;
}

// Fields with every key complete and the given activation method position (-1: none chosen).
Par_Gen_Fields Keys_Fields(int method)
{
    // Position 0 gives personalisation and position 1 over the air, as the rows below name them.
    // The digit counts are twice each field's byte count: 16 for the 8-byte JoinEUI, 8 for the
    // 4-byte address and 32 for each 16-byte key. Every key therefore starts complete, and a test
    // spoils only the fields it names.
    Par_Gen_Fields f = Default_Par_Gen_Fields();
    f.LoRa_Activation_Method = method < 0 ? QString() : Activation_Method_Items()[method];
    f.LoRa_JoinEUI = Digits(16);
    f.LoRa_Device_Address = Digits(8);
    f.LoRa_Network_Session_Key = Digits(32);
    f.LoRa_Application_Session_Key = Digits(32);
    f.LoRa_Application_Key = Digits(32);
    return f;
}

// Casts away const from the reference Key_Text gives, so a test can shorten or blank a field. A
// write through it changes f only when that reference is to the field inside f, and the warning
// tests rely on this.
QString& Field_Text(Par_Gen_Fields& f, Key_Kind kind)
{
    return const_cast<QString&>(Key_Text(f, kind));
}

} // namespace

// Registering these types lets QTest::addColumn and QFETCH carry them as data columns.
Q_DECLARE_METATYPE(Key_Kind)
Q_DECLARE_METATYPE(Key_Fill)
Q_DECLARE_METATYPE(Key_Copy_Form)
Q_DECLARE_METATYPE(Key_Warning)

class Test_Par_Gen_Help : public QObject {
    Q_OBJECT

private slots:
    // Hex_Key_Typed filters what a keystroke inserts. Hexadecimal letters come back in upper case.
    // Other letters, a dash, a dot, a blank and an accented letter are dropped. Tab, backspace and
    // delete (127) pass through unchanged. A mixed text keeps only its accepted characters, in
    // their order.
    void Typed_Characters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("lower case letter") << "a"
                                           << "A";
        QTest::newRow("digit") << "7"
                               << "7";
        QTest::newRow("letter past F") << "g"
                                       << "";
        QTest::newRow("dash and dot") << "-."
                                      << "";
        QTest::newRow("blank dropped") << "1 2"
                                       << "12";
        QTest::newRow("tab key") << "\t"
                                 << "\t";
        QTest::newRow("backspace") << "\b"
                                   << "\b";
        QTest::newRow("delete") << QString(QChar(127)) << QString(QChar(127));
        QTest::newRow("mixed") << "aG1f"
                               << "A1F";
        QTest::newRow("accented letter") << "\u00e9"
                                         << "";
    }
    // An empty kept text means the whole keystroke is discarded.
    void Typed_Characters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(Hex_Key_Typed(typed), kept);
    }

    // Each hexadecimal digit counts as half a byte, shown as "½", and a blank is not counted, so
    // "2601 F2A" has 7 digits and reads 3½ of 4 bytes. The fill ranks Too_Long above
    // Not_Hexadecimal: "26011F2A 1" holds a blank, but its 9 digits exceed the address's 8, so it
    // is Too_Long. Not_Hexadecimal in turn ranks above Short: "00 11 22 33 44 5" counts only 5½ of
    // 8 bytes, yet it is Not_Hexadecimal.
    void Counts_data()
    {
        QTest::addColumn<Key_Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("count");
        QTest::addColumn<Key_Fill>("fill");
        QTest::newRow("empty JoinEUI") << Key_Kind::JoinEUI << ""
                                       << "0 of 8 bytes" << Key_Fill::Short;
        QTest::newRow("one digit") << Key_Kind::JoinEUI << "1"
                                   << "½ of 8 bytes" << Key_Fill::Short;
        QTest::newRow("key one digit short")
            << Key_Kind::Application_Key << Digits(31) << "15½ of 16 bytes" << Key_Fill::Short;
        QTest::newRow("full key") << Key_Kind::Network_Session_Key << Digits(32) << "16 of 16 bytes"
                                  << Key_Fill::Complete;
        QTest::newRow("full address") << Key_Kind::Device_Address << "26011F2A"
                                      << "4 of 4 bytes" << Key_Fill::Complete;
        // A blank from a file or an older save is no digit: the count leaves it out, and the
        // field is not complete however long it is.
        QTest::newRow("blank inside a full-length address")
            << Key_Kind::Device_Address << "2601 F2A"
            << "3½ of 4 bytes" << Key_Fill::Not_Hexadecimal;
        QTest::newRow("blanks between the bytes") << Key_Kind::JoinEUI << "00 11 22 33 44 5"
                                                  << "5½ of 8 bytes" << Key_Fill::Not_Hexadecimal;
        QTest::newRow("lower case is hexadecimal") << Key_Kind::Device_Address << "26011f2a"
                                                   << "4 of 4 bytes" << Key_Fill::Complete;
        QTest::newRow("blank and digits beyond the field")
            << Key_Kind::Device_Address << "26011F2A 1"
            << "4½ of 4 bytes" << Key_Fill::Too_Long;
        QTest::newRow("longer address from a file") << Key_Kind::Device_Address << "26011F2A0"
                                                    << "4½ of 4 bytes" << Key_Fill::Too_Long;
        QTest::newRow("longer key from a file") << Key_Kind::Application_Session_Key << Digits(34)
                                                << "17 of 16 bytes" << Key_Fill::Too_Long;
    }
    void Counts()
    {
        QFETCH(Key_Kind, kind);
        QFETCH(QString, text);
        QFETCH(QString, count);
        QFETCH(Key_Fill, fill);
        // The count needs the text table for its wording. The fill is derived from the text and
        // kind alone.
        QCOMPARE(Key_Count_Text(English(), text, kind), count);
        QCOMPARE(Key_Fill_Of(text, kind), fill);
    }

    // Clean_Key_Paste removes blanks, tabs, line ends, colons and dashes. It also removes a 0x or
    // 0X, but only where it leads the text after blanks. A 0x further in, a dot, a letter past F,
    // a full-width digit or an accented letter refuses the whole paste and gives no digits. An
    // empty paste and a bare "0x" are accepted with no digits.
    void Pasted_Text_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("digits");
        QTest::newRow("colons and dashes") << "2b:7e:15:16-28:ae" << true << "2B7E151628AE";
        QTest::newRow("leading 0x") << "0x2b7e" << true << "2B7E";
        QTest::newRow("leading 0X") << "0X2B7E" << true << "2B7E";
        QTest::newRow("blanks and a line end") << "  2B 7E\t15 16\r\n" << true << "2B7E1516";
        QTest::newRow("blank before 0x") << " 0x 2B" << true << "2B";
        QTest::newRow("nothing left") << "0x" << true << "";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("letter past F") << "2B7G" << false << "";
        QTest::newRow("0x inside") << "2B0x7E" << false << "";
        // The program's own "Copy as" C array, and the forms a hand-written one takes.
        QTest::newRow("C array") << "{ 0x2B, 0x7E }" << true << "2B7E";
        QTest::newRow("C array without braces") << "0x2b,0x7e" << true << "2B7E";
        QTest::newRow("C array, last comma, bare digits") << "{2B, 7E,}" << true << "2B7E";
        // A C array item of one digit becomes that byte, so 0x7 gives 07, and a comma before the
        // closing brace is allowed. An item of four digits, an empty item between two commas, or
        // an opening brace without its closing one refuses the paste.
        QTest::newRow("C array item of one digit") << "{ 0x2B, 0x7 }" << true << "2B07";
        QTest::newRow("C array over lines") << "{\n  0x2B,\n  0x7E\n}" << true << "2B7E";
        QTest::newRow("C array item of two bytes") << "{ 0x2B7E }" << false << "";
        QTest::newRow("C array empty item") << "{ 0x2B,, 0x7E }" << false << "";
        QTest::newRow("C array without its end") << "{ 0x2B, 0x7E" << false << "";
        QTest::newRow("C array of a letter past F") << "{ 0x2B, 0x7G }" << false << "";
        QTest::newRow("dot") << "2B.7E" << false << "";
        QTest::newRow("full-width digit") << "2B\uff17E" << false << "";
        QTest::newRow("accented letter") << "2B\u00c97E" << false << "";
    }
    void Pasted_Text()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, accepted);
        QFETCH(QString, digits);
        const Key_Paste paste = Clean_Key_Paste(pasted);
        // Both fields are checked, so a refused paste must also leave Digits empty.
        QCOMPARE(paste.Accepted, accepted);
        QCOMPARE(paste.Digits, digits);
    }

    void Random_Keys_data()
    {
        QTest::addColumn<int>("bytes");
        // The byte counts of the address, the JoinEUI and a key, plus 3, a count that matches no
        // field.
        QTest::newRow("address") << 4;
        QTest::newRow("JoinEUI") << 8;
        QTest::newRow("key") << 16;
        QTest::newRow("odd count") << 3;
    }
    void Random_Keys()
    {
        QFETCH(int, bytes);
        const QString first = Random_Key_Digits(bytes);
        const QString second = Random_Key_Digits(bytes);
        // Two upper-case hexadecimal digits per byte, and two calls in a row must give different
        // texts.
        QCOMPARE(first.size(), 2 * bytes);
        QVERIFY2(Only_Upper_Hex(first), qPrintable(first));
        QVERIFY2(Only_Upper_Hex(second), qPrintable(second));
        QVERIFY(first != second);
    }

    // A seeded generator gives two fresh processes the same key; the system source does not.
    void Random_Keys_Differ_Between_Processes()
    {
        // pipe_ends[0] is the read end and pipe_ends[1] the write end; fork gives the child copies
        // of both.
        int pipe_ends[2];
        QCOMPARE(pipe(pipe_ends), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        // The child starts with a copy of the parent's memory. A generator whose state lived only
        // in that memory would therefore give the child and the parent the same next key. _exit
        // ends the child without running exit handlers, and its status tells whether all 32
        // characters were written.
        if (child == 0) {
            const QByteArray key = Random_Key_Digits(16).toLatin1();
            const bool written = write(pipe_ends[1], key.constData(), key.size()) == key.size();
            _exit(written ? 0 : 1);
        }
        // Closing the parent's copy of the write end lets read see end of file if the child writes
        // nothing, rather than waiting on a pipe the parent itself still holds open.
        close(pipe_ends[1]);
        char buffer[64] = {};
        const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
        close(pipe_ends[0]);
        int status = 0;
        // Reaping the child also checks that it exited with status 0, that is, that its write was
        // complete.
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(got, 32);
        // A 16-byte key is 32 characters. The parent's own next key must differ from the child's.
        QVERIFY(QString::fromLatin1(buffer, 32) != Random_Key_Digits(16));
    }

    void Copy_Forms_data()
    {
        QTest::addColumn<Key_Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Key_Copy_Form>("form");
        QTest::addColumn<QString>("copied");
        const auto key = Key_Kind::Application_Key;
        // Hex_LSB_First reverses the byte order, not the digit order: "2B7E…4F3C" becomes
        // "3C4F…7E2B". The C array forms write each byte as 0x with two upper-case digits, joined
        // by ", " between "{ " and " }".
        QTest::newRow("key as stored") << key << Known_Key << Key_Copy_Form::Hex_MSB_First
                                       << "2B7E151628AED2A6ABF7158809CF4F3C";
        QTest::newRow("key reversed") << key << Known_Key << Key_Copy_Form::Hex_LSB_First
                                      << "3C4FCF098815F7ABA6D2AE2816157E2B";
        QTest::newRow("key as C array")
            << key << Known_Key << Key_Copy_Form::C_Array_MSB_First
            << "{ 0x2B, 0x7E, 0x15, 0x16, 0x28, 0xAE, 0xD2, 0xA6, 0xAB, 0xF7, 0x15, 0x88, 0x09, "
               "0xCF, 0x4F, 0x3C }";
        QTest::newRow("key as reversed C array")
            << key << Known_Key << Key_Copy_Form::C_Array_LSB_First
            << "{ 0x3C, 0x4F, 0xCF, 0x09, 0x88, 0x15, 0xF7, 0xAB, 0xA6, 0xD2, 0xAE, 0x28, 0x16, "
               "0x15, 0x7E, 0x2B }";
        QTest::newRow("JoinEUI reversed") << Key_Kind::JoinEUI << "70B3D57ED0000001"
                                          << Key_Copy_Form::Hex_LSB_First << "010000D07ED5B370";
        // Short texts are copied as the device image takes them: padded on the left.
        QTest::newRow("short address as stored")
            << Key_Kind::Device_Address << "ABC" << Key_Copy_Form::Hex_MSB_First << "00000ABC";
        // Padding comes before reversing. "ABC" becomes "00000ABC", the bytes 00 00 0A BC, and
        // reversed "BC0A0000". An empty address pads to four zero bytes, and a text longer than
        // the field copies as an empty text.
        QTest::newRow("short address reversed")
            << Key_Kind::Device_Address << "ABC" << Key_Copy_Form::Hex_LSB_First << "BC0A0000";
        QTest::newRow("short address as C array")
            << Key_Kind::Device_Address << "ABC" << Key_Copy_Form::C_Array_MSB_First
            << "{ 0x00, 0x00, 0x0A, 0xBC }";
        QTest::newRow("empty address")
            << Key_Kind::Device_Address << "" << Key_Copy_Form::C_Array_LSB_First
            << "{ 0x00, 0x00, 0x00, 0x00 }";
        QTest::newRow("longer than the field")
            << Key_Kind::Device_Address << "123456789" << Key_Copy_Form::Hex_MSB_First << "";
    }
    void Copy_Forms()
    {
        QFETCH(Key_Kind, kind);
        QFETCH(QString, text);
        QFETCH(Key_Copy_Form, form);
        QFETCH(QString, copied);
        QCOMPARE(Key_Copy_Text(text, kind, form), copied);
    }

    // Beside a text, the bytes the device image takes from it, by the image's own rule: padded on
    // the left, a pair holding anything but digits as 00; nothing when they are the text itself.
    void Device_Bytes_data()
    {
        QTest::addColumn<Key_Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bytes");
        const auto address = Key_Kind::Device_Address;
        // An empty result means the device bytes equal the text, so a complete field shows nothing
        // in upper or lower case alike. "2601 BDA" splits into the pairs 26, 01, " B" and DA; the
        // pair with the blank becomes 00, giving 260100DA. The 8-character text in a 16-byte key
        // first gets 24 leading zeros, and then its pair " 2" becomes 00.
        QTest::newRow("complete") << address << "26011F2A"
                                  << "";
        QTest::newRow("lower case, the same bytes") << address << "26011f2a"
                                                    << "";
        QTest::newRow("short") << address << "1BDA"
                               << "00001BDA";
        QTest::newRow("empty") << Key_Kind::JoinEUI << ""
                               << "0000000000000000";
        QTest::newRow("blank inside") << address << "2601 BDA"
                                      << "260100DA";
        QTest::newRow("blank in a short key")
            << Key_Kind::Network_Session_Key << "0001 203" << QString(24, u'0') + "00010003";
        QTest::newRow("longer than the field: refused") << address << "26011F2A0"
                                                        << "";
    }
    void Device_Bytes()
    {
        QFETCH(Key_Kind, kind);
        QFETCH(QString, text);
        QFETCH(QString, bytes);
        QCOMPARE(Key_Device_Bytes(text, kind), bytes);
    }

    void Hints()
    {
        const Text_Table t = English();
        // Key_Field_Hint joins, one per line, the field's hint, its count and, when the device
        // image takes the text, the most and the least significant byte-first forms. An empty
        // address shows the prefix note instead of bytes. A JoinEUI that is too long stops at its
        // count.
        QCOMPARE(Key_Field_Hint(t, Key_Kind::Application_Key, Known_Key),
                 t.Text(Par_Gen_Text::Application_Key_Hint) +
                     QStringLiteral("\n16 of 16 bytes\nMost significant byte first (as stored): ") +
                     Known_Key +
                     QStringLiteral("\nLeast significant byte first: "
                                    "3C4FCF098815F7ABA6D2AE2816157E2B"));
        // An empty field shows no bytes; the address tells about server prefixes.
        QCOMPARE(Key_Field_Hint(t, Key_Kind::Device_Address, QString()),
                 t.Text(Par_Gen_Text::Device_Address_Hint) + QStringLiteral("\n0 of 4 bytes\n") +
                     t.Text(Par_Gen_Text::Device_Address_Prefix_Note));
        // Nor does a text the device image refuses.
        QCOMPARE(Key_Field_Hint(t, Key_Kind::JoinEUI, Digits(17)),
                 t.Text(Par_Gen_Text::JoinEUI_Hint) + QStringLiteral("\n8½ of 8 bytes"));
    }

    // The keys the question names: those the network uses by the activation method, short or
    // holding characters that are not hexadecimal digits; the image carries the JoinEUI whatever
    // the activation, but personalisation does not use it.
    void Keys_In_Use_Warned_data()
    {
        // Personalisation (0) warns only on the address and the two session keys; over the air (1)
        // warns only on the JoinEUI and the application key. Warnings come in a fixed order, not
        // the order the fields were spoiled. One row shortens the application key before the
        // JoinEUI yet expects the JoinEUI first, and another expects the address before the
        // application session key.
        QTest::addColumn<int>("method");
        QTest::addColumn<QList<Key_Kind>>("shortened");
        QTest::addColumn<QList<Key_Kind>>("blanked"); // a digit in the middle becomes a blank
        QTest::addColumn<QList<Key_Warning>>("warned");
        QTest::addColumn<QList<Key_Kind>>("in_image");
        using K = Key_Kind;
        using W = Key_Warning;
        const auto S = Key_Fill::Short;
        const auto N = Key_Fill::Not_Hexadecimal;
        const QList<K> abp_image = {K::JoinEUI, K::Device_Address, K::Network_Session_Key,
                                    K::Application_Session_Key};
        const QList<K> otaa_image = {K::JoinEUI, K::Application_Key};
        QTest::newRow("personalisation, complete")
            << 0 << QList<K>{} << QList<K>{} << QList<W>{} << abp_image;
        QTest::newRow("personalisation, session key short")
            << 0 << QList<K>{K::Network_Session_Key} << QList<K>{}
            << QList<W>{{K::Network_Session_Key, S}} << abp_image;
        // Shortening every key shows that the JoinEUI and the application key raise no warning
        // under personalisation.
        QTest::newRow("personalisation, all short: neither JoinEUI nor application key")
            << 0
            << QList<K>{K::JoinEUI, K::Device_Address, K::Network_Session_Key,
                        K::Application_Session_Key, K::Application_Key}
            << QList<K>{}
            << QList<W>{{K::Device_Address, S},
                        {K::Network_Session_Key, S},
                        {K::Application_Session_Key, S}}
            << abp_image;
        QTest::newRow("personalisation, blanks in the address and a key, JoinEUI short")
            << 0 << QList<K>{K::JoinEUI} << QList<K>{K::Application_Session_Key, K::Device_Address}
            << QList<W>{{K::Device_Address, N}, {K::Application_Session_Key, N}} << abp_image;
        QTest::newRow("over the air, both short")
            << 1 << QList<K>{K::Application_Key, K::JoinEUI} << QList<K>{}
            << QList<W>{{K::JoinEUI, S}, {K::Application_Key, S}} << otaa_image;
        QTest::newRow("over the air, one short and one with a blank")
            << 1 << QList<K>{K::JoinEUI} << QList<K>{K::Application_Key}
            << QList<W>{{K::JoinEUI, S}, {K::Application_Key, N}} << otaa_image;
        QTest::newRow("over the air, session keys short or blanked")
            << 1 << QList<K>{K::Network_Session_Key} << QList<K>{K::Device_Address} << QList<W>{}
            << otaa_image;
        QTest::newRow("no method chosen: the checks ask for one")
            << -1 << QList<K>{K::Device_Address, K::JoinEUI} << QList<K>{} << QList<W>{}
            << QList<K>{K::JoinEUI};
    }
    void Keys_In_Use_Warned()
    {
        QFETCH(int, method);
        QFETCH(QList<Key_Kind>, shortened);
        QFETCH(QList<Key_Kind>, blanked);
        QFETCH(QList<Key_Warning>, warned);
        QFETCH(QList<Key_Kind>, in_image);
        // Chopping removes the last digit and leaves the field half a byte short. A blank at index
        // 3 keeps the length but spoils the second byte's pair. Short_Keys must name the same
        // kinds as Key_Warnings, in the same order, whether a field is short or not hexadecimal.
        // The padding question is empty exactly when there is no warning.
        Par_Gen_Fields f = Keys_Fields(method);
        for (const Key_Kind kind : shortened)
            Field_Text(f, kind).chop(1);
        for (const Key_Kind kind : blanked)
            Field_Text(f, kind)[3] = u' ';
        QCOMPARE(Key_Warnings(f), warned);
        QList<Key_Kind> named;
        for (const Key_Warning& w : warned)
            named << w.Kind;
        QCOMPARE(Short_Keys(f), named);
        QCOMPARE(Key_Padding_Question(English(), f).isEmpty(), warned.isEmpty());
        QCOMPARE(Keys_In_Image(f), in_image);
    }

    // The question names each short field with its count, then each field holding other
    // characters; a longer text is not padded, and an empty key in use is short too.
    void Padding_Question_data()
    {
        // The question lists each short field with its count under the padded heading, then gives
        // one line for each field holding other characters, followed by the pairs sentence. It
        // closes with save_other when any field holds other characters, and otherwise with
        // save_padded. A field longer than its width raises no question, even with a blank in it.
        QTest::addColumn<QString>("join_eui");
        QTest::addColumn<QString>("application_key");
        QTest::addColumn<QString>("question");
        const QString padded = QStringLiteral(
            "These fields are shorter than they should be; the device image will pad them with "
            "leading zeros:\n\n");
        const QString pairs = QStringLiteral(
            "The device image takes each pair of characters holding one of them as 00.\n\n");
        const QString save_padded = QStringLiteral(
            "A padded value differs from the one registered on the network server. Save anyway?");
        const QString save_other =
            QStringLiteral("The device would get bytes other than those registered on the network "
                           "server. Save anyway?");
        QTest::newRow("short ones") << "" << Digits(31)
                                    << padded +
                                           "JoinEUI (0 of 8 bytes)\n"
                                           "Application Key (15½ of 16 bytes)\n\n" +
                                           save_padded;
        QTest::newRow("typed with blanks, as a console shows it")
            << "00 11 22 33 44 5" << Digits(32)
            << "JoinEUI holds characters that are not hexadecimal digits\n" + pairs + save_other;
        // Digits(15) is 7½ bytes and so short. The application key text has 16 digits and a blank,
        // so it is both short and not hexadecimal. It is listed only as not hexadecimal, since
        // that fill ranks above Short.
        QTest::newRow("one of each") << Digits(15) << "2B7E1516 28AED2A6"
                                     << padded + "JoinEUI (7½ of 8 bytes)\n\n" +
                                            "Application Key holds characters that are not "
                                            "hexadecimal digits\n" +
                                            pairs + save_other;
        QTest::newRow("longer, not padded") << Digits(18) << Digits(32) << "";
        QTest::newRow("longer with a blank, refused by the checks")
            << Digits(16) << Digits(32) + " 1"
            << "";
    }
    void Padding_Question()
    {
        QFETCH(QString, join_eui);
        QFETCH(QString, application_key);
        QFETCH(QString, question);
        // Over the air (1), so only the JoinEUI and the application key can be named.
        Par_Gen_Fields f = Keys_Fields(1);
        f.LoRa_JoinEUI = join_eui;
        f.LoRa_Application_Key = application_key;
        QCOMPARE(Key_Padding_Question(English(), f), question);
    }

    // Each warning as a line of its own, for a warning on a command line.
    void Warning_Lines()
    {
        // Under personalisation the address drops to 7 digits (3½ of 4 bytes) and the network
        // session key gets a blank at index 5. Key_Warning_Text gives one line for each warning,
        // in the order Key_Warnings returns them.
        Par_Gen_Fields f = Keys_Fields(0);
        f.LoRa_Device_Address = QStringLiteral("2601BDA");
        f.LoRa_Network_Session_Key[5] = u' ';
        QStringList lines;
        for (const Key_Warning& w : Key_Warnings(f))
            lines << Key_Warning_Text(English(), f, w);
        QCOMPARE(lines, (QStringList{"Device Address is shorter than it should be (3½ of 4 bytes); "
                                     "the device image pads it with leading zeros",
                                     "Network Session Key holds characters that are not "
                                     "hexadecimal digits"}));
    }

    // The timing of every line the lists offer: a character of start, 8 data, parity when set
    // and the stop bits; t1.5 and t3.5 from it up to 19200 baud, fixed above.
    void Modbus_Timing_Of_Every_Line_data()
    {
        // The bit count is start, 8 data and the stop bits. Stop position 0 is one stop bit and
        // position 1 is two, and any parity other than position 0 adds a bit, giving 10, 11 or 12.
        // Each list holds one Figures entry for each baud position, 1200 up to 115200.
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("stop_bits");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QString>("timing");
        // Character time, t1.5 and t3.5 by the bits of a character and the baud rate's position.
        struct Figures {
            const char* Character;
            const char* T15;
            const char* T35;
        };
        // Figures keep three significant digits, with trailing zeros dropped. For example, 11 bits
        // at 2400 baud take 4.583 ms, shown as 4.58, and t3.5 is 16.04 ms, shown as 16.
        const QMap<int, QList<Figures>> by_bits = {
            {10,
             {{"8.33", "12.5", "29.2"},
              {"4.17", "6.25", "14.6"},
              {"2.08", "3.13", "7.29"},
              {"1.04", "1.56", "3.65"},
              {"0.521", "0.781", "1.82"},
              {"0.26", "0.75", "1.75"},
              {"0.174", "0.75", "1.75"},
              {"0.0868", "0.75", "1.75"}}},
            {11,
             {{"9.17", "13.8", "32.1"},
              {"4.58", "6.88", "16"},
              {"2.29", "3.44", "8.02"},
              {"1.15", "1.72", "4.01"},
              {"0.573", "0.859", "2.01"},
              {"0.286", "0.75", "1.75"},
              {"0.191", "0.75", "1.75"},
              {"0.0955", "0.75", "1.75"}}},
            {12,
             {{"10", "15", "35"},
              {"5", "7.5", "17.5"},
              {"2.5", "3.75", "8.75"},
              {"1.25", "1.88", "4.38"},
              {"0.625", "0.938", "2.19"},
              {"0.313", "0.75", "1.75"},
              {"0.208", "0.75", "1.75"},
              {"0.104", "0.75", "1.75"}}},
        };
        for (int parity = 0; parity < Parity_Items().size(); ++parity)
            for (int stop_bits = 0; stop_bits < StopBits_Items().size(); ++stop_bits)
                for (int baud = 0; baud < Baudrate_Items().size(); ++baud) {
                    // Example: even parity (2) with two stop bits (1) gives 10+1+1=12 bits. At
                    // 1200 baud (position 0) a character then takes 12/1200 s = 10 ms, t1.5 15 ms
                    // and t3.5 35 ms, which is the first entry for 12.
                    const int bits = 10 + (parity > 0 ? 1 : 0) + stop_bits;
                    const Figures f = by_bits.value(bits).at(baud);
                    // Positions 0 to 4 run up to 19200 baud and scale t1.5 and t3.5 with the
                    // character time. From position 5 on, they stay at 0.75 and 1.75 ms while the
                    // character time keeps shrinking: 10 bits at 38400 baud take 0.26 ms.
                    const QString timing =
                        baud <= 4
                            ? QStringLiteral("Character of %1 bits, %2 ms; at most %3 ms between "
                                             "characters (1.5 characters), at least %4 ms between "
                                             "frames (3.5 characters)")
                            : QStringLiteral("Character of %1 bits, %2 ms; at most %3 ms between "
                                             "characters, at least %4 ms between frames (fixed "
                                             "above 19200 baud)");
                    // Row names use the lists' own item texts, so a failure names the line as the
                    // lists show it.
                    QTest::addRow("%s, %s, %s", qPrintable(Parity_Items()[parity]),
                                  qPrintable(StopBits_Items()[stop_bits]),
                                  qPrintable(Baudrate_Items()[baud]))
                        << parity << stop_bits << baud
                        << timing.arg(bits).arg(QLatin1String(f.Character), QLatin1String(f.T15),
                                                QLatin1String(f.T35));
                }
    }
    void Modbus_Timing_Of_Every_Line()
    {
        QFETCH(int, parity);
        QFETCH(int, stop_bits);
        QFETCH(int, baud);
        QFETCH(QString, timing);
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        f.Modbus_Slave_Parity = parity;
        f.Modbus_Slave_StopBits = stop_bits;
        f.Modbus_Slave_Baudrate = baud;
        // Only the timing part of the remark is compared, on default fields with just the three
        // line positions set.
        QCOMPARE(Modbus_Line_Remarks(English(), f).Timing, timing);
    }

    // The warnings: departures from the standard, a line OK refuses, an address out of range.
    void Modbus_Remarks_data()
    {
        QTest::addColumn<int>("parity");    // position: NONE, ODD, EVEN
        QTest::addColumn<int>("stop_bits"); // position: 1, 2
        QTest::addColumn<int>("baud");      // position: 1200 ... 115200
        QTest::addColumn<QString>("id");
        QTest::addColumn<QList<int>>("warnings");
        QTest::addColumn<bool>("timed");
        using namespace Par_Gen_Text;
        const int no_parity_one_stop = Remark_No_Parity_One_Stop_Bit;
        const int refused = Remark_Two_Stop_Bits_With_Parity;
        const int optional_rate = Remark_Baudrate_Optional;
        const int id_range = Remark_IDDevice_Range;
        // In these rows, no parity with one stop bit warns, while no parity with two stop bits
        // does not. Parity with two stop bits is refused. 2400 and 115200 baud add the optional
        // rate remark, but 9600 and 19200 do not. Addresses 10 and 247 pass, while 0, 248, an
        // empty text and "1a" get the range warning.
        QTest::newRow("none, 1 stop, 19200")
            << 0 << 0 << 4 << "10" << QList<int>{no_parity_one_stop} << true;
        QTest::newRow("none, 2 stop, 19200") << 0 << 1 << 4 << "10" << QList<int>{} << true;
        QTest::newRow("even, 1 stop, 9600") << 2 << 0 << 3 << "247" << QList<int>{} << true;
        QTest::newRow("odd, 2 stop, 9600: refused by OK")
            << 1 << 1 << 3 << "10" << QList<int>{refused} << true;
        QTest::newRow("even, 2 stop, 2400: refused, optional rate")
            << 2 << 1 << 1 << "10" << QList<int>{refused, optional_rate} << true;
        QTest::newRow("none, 1 stop, 115200, the default")
            << 0 << 0 << 7 << "10" << QList<int>{no_parity_one_stop, optional_rate} << true;
        // A baud position of -1 means none is chosen: there is no timing, and in this row no
        // warning either.
        QTest::newRow("no baud rate chosen") << 2 << 0 << -1 << "10" << QList<int>{} << false;
        QTest::newRow("broadcast address") << 2 << 0 << 3 << "0" << QList<int>{id_range} << true;
        QTest::newRow("reserved address, none, 1 stop")
            << 0 << 0 << 3 << "248" << QList<int>{no_parity_one_stop, id_range} << true;
        QTest::newRow("empty address") << 2 << 0 << 3 << "" << QList<int>{id_range} << true;
        QTest::newRow("address not a number")
            << 2 << 0 << 3 << "1a" << QList<int>{id_range} << true;
    }
    void Modbus_Remarks()
    {
        QFETCH(int, parity);
        QFETCH(int, stop_bits);
        QFETCH(int, baud);
        QFETCH(QString, id);
        QFETCH(QList<int>, warnings);
        QFETCH(bool, timed);
        const Text_Table t = English();
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        f.Modbus_Slave_Parity = parity;
        f.Modbus_Slave_StopBits = stop_bits;
        f.Modbus_Slave_Baudrate = baud;
        f.Modbus_Slave_IDDevice = id;
        const Modbus_Line_Remark remark = Modbus_Line_Remarks(t, f);
        QStringList expected;
        // Warnings are compared by their table texts, so the ids in each row fix both which
        // remarks appear and their order.
        for (const int n : warnings)
            expected << t.Text(n);
        QCOMPARE(remark.Warnings, expected);
        QCOMPARE(!remark.Timing.isEmpty(), timed);
        if (timed)
            expected << remark.Timing;
        // Text() must be the warnings followed by the timing, when there is one, joined by line
        // breaks, so the timing comes last.
        QCOMPARE(remark.Text(), expected.join(u'\n'));
    }

    // The figures follow the language's decimal separator.
    void Modbus_Timing_In_Another_Language()
    {
        // Both the separator and the timing wording come from the table. The %d placeholders are
        // filled in order with the bit count and the three figures, and each figure's point
        // becomes the table's separator. 10 bits at 9600 baud give 1.04, 1.56 and 3.65 ms, written
        // here as 1,04, 1,56 and 3,65.
        Text_Table t = English();
        t.Set(Par_Gen_Text::Decimal_Separator, QStringLiteral(","));
        t.Set(Par_Gen_Text::Remark_Line_Timing,
              QStringLiteral("Zeichen zu %d Bit, %d ms; höchstens %d ms zwischen Zeichen, "
                             "mindestens %d ms zwischen Frames"));
        Par_Gen_Fields f = Default_Par_Gen_Fields();
        f.Modbus_Slave_Baudrate = 3;
        f.Modbus_Slave_Parity = 0;
        f.Modbus_Slave_StopBits = 0;
        QCOMPARE(Modbus_Line_Remarks(t, f).Timing,
                 QStringLiteral("Zeichen zu 10 Bit, 1,04 ms; höchstens 1,56 ms zwischen Zeichen, "
                                "mindestens 3,65 ms zwischen Frames"));
    }
};

// Runs the tests with a core application only, without a GUI. The .moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(Test_Par_Gen_Help)
#include "Test_Par_Gen_Help.moc"
