/*
 * Checks the text helpers: integer parsing with signs, hexadecimal prefixes and a fallback value;
 * splitting IPv4 text into four octets and rewriting it as dotted decimal; trimming, blank tests
 * and upper-casing; and filling fixed-size byte fields from hexadecimal text. Each slot runs once
 * per row of its _data function and needs no GUI.
 */
#include "common/Text_Utils.h"

#include <QTest>

#include <vector>

class Test_Text_Utils : public QObject {
    Q_OBJECT

private slots:
    void Text_To_Int_Cases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // Rows that expect fb show that rejected text returns the fallback rather than 0 or a
        // partial value.
        const int fb = -77;
        QTest::newRow("plain") << "12" << 12;
        QTest::newRow("leading blanks") << "  12" << 12;
        // Blanks are accepted only in front; a trailing blank or a leading tab makes the text fall
        // back.
        QTest::newRow("trailing blank") << "12 " << fb;
        QTest::newRow("leading tab") << "\t12" << fb;
        QTest::newRow("empty") << "" << fb;
        QTest::newRow("only blanks") << "   " << fb;
        QTest::newRow("plus") << "+7" << 7;
        QTest::newRow("minus zero") << "-0" << 0;
        QTest::newRow("negative") << "-15" << -15;
        // Four hexadecimal prefixes are taken: $, 0x, 0X and a lone x or X, with digits in either
        // case; 1F is 16 + 15 = 31.
        QTest::newRow("dollar hex") << "$1F" << 31;
        QTest::newRow("0x hex") << "0x1F" << 31;
        QTest::newRow("0X hex lower digits") << "0Xff" << 255;
        QTest::newRow("x hex") << "x1F" << 31;
        QTest::newRow("X hex") << "X10" << 16;
        QTest::newRow("hex prefix only") << "$" << fb;
        QTest::newRow("0x prefix only") << "0x" << fb;
        QTest::newRow("hex bad digit") << "$1G" << fb;
        QTest::newRow("exponent") << "1e3" << fb;
        // Decimal text must fit in int: one past either end falls back.
        QTest::newRow("max") << "2147483647" << 2147483647;
        QTest::newRow("max plus one") << "2147483648" << fb;
        QTest::newRow("min") << "-2147483648" << std::numeric_limits<int>::min();
        QTest::newRow("min minus one") << "-2147483649" << fb;
        QTest::newRow("huge") << "99999999999999999999999" << fb;
        // Hexadecimal text is taken as a 32-bit pattern, so eight F digits give -1 and a lone top
        // bit gives the int minimum; a ninth significant digit falls back, but leading zeros do
        // not count.
        QTest::newRow("hex all ones") << "$FFFFFFFF" << -1;
        QTest::newRow("hex top bit") << "$80000000" << std::numeric_limits<int>::min();
        QTest::newRow("hex 33 bits") << "$100000000" << fb;
        QTest::newRow("hex leading zeros") << "$000000000001" << 1;
        // A minus before the prefix negates the value: -$10 is -16.
        QTest::newRow("negated hex") << "-$10" << -16;
        QTest::newRow("sign then blank") << "- 5" << fb;
        QTest::newRow("two signs") << "--5" << fb;
        QTest::newRow("sign only") << "-" << fb;
        QTest::newRow("decimal point") << "1.5" << fb;
        QTest::newRow("arabic digits") << QString::fromUtf8("\xd9\xa3") << fb;
    }
    void Text_To_Int_Cases()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(Text_To_Int(text, -77), expected);
    }

    void Split_IPv4_Cases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("octets");
        QTest::addColumn<QString>("dotted"); // the dotted-decimal form
        const QStringList none;
        QTest::newRow("plain") << "192.168.2.205" << true << QStringList{"192", "168", "2", "205"}
                               << "192.168.2.205";
        QTest::newRow("blanks around parts")
            << "  192 . 168 .2 . 205 " << true << QStringList{"192", "168", "2", "205"}
            << "192.168.2.205";
        // The split keeps each octet as written, while Dotted_Decimal_IPv4 rewrites it as its
        // value: 010 gives 10, $C0 gives 192, 0x0A gives 10, -0 gives 0.
        QTest::newRow("kept as written")
            << "010.0.0.1" << true << QStringList{"010", "0", "0", "1"} << "10.0.0.1";
        QTest::newRow("leading zeros in the last octet")
            << "127.0.0.010" << true << QStringList{"127", "0", "0", "010"} << "127.0.0.10";
        QTest::newRow("hex octet")
            << "$C0.168.0.1" << true << QStringList{"$C0", "168", "0", "1"} << "192.168.0.1";
        QTest::newRow("signed octet")
            << "+1.0x0A.-0.4" << true << QStringList{"+1", "0x0A", "-0", "4"} << "1.10.0.4";
        // When the text is not a valid address, Dotted_Decimal_IPv4 returns it unchanged.
        QTest::newRow("three parts") << "192.168.2" << false << none << "192.168.2";
        QTest::newRow("five parts") << "1.2.3.4.5" << false << none << "1.2.3.4.5";
        QTest::newRow("256") << "1.2.3.256" << false << none << "1.2.3.256";
        QTest::newRow("ending dot") << "1.2.3." << false << none << "1.2.3.";
        QTest::newRow("empty part") << "1..3.4" << false << none << "1..3.4";
        QTest::newRow("empty") << "" << false << none << "";
        // -0 passes but -3 does not, since the value must lie in 0 to 255.
        QTest::newRow("negative") << "1.2.-3.4" << false << none << "1.2.-3.4";
        QTest::newRow("letters") << "a.b.c.d" << false << none << "a.b.c.d";
    }
    void Split_IPv4_Cases()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QStringList, octets);
        QFETCH(QString, dotted);
        // The outputs start as x and are compared only when the split succeeds.
        QString a = "x", b = "x", c = "x", d = "x";
        QCOMPARE(Split_IPv4_Text(text, a, b, c, d), ok);
        if (ok)
            QCOMPARE((QStringList{a, b, c, d}), octets);
        QCOMPARE(Dotted_Decimal_IPv4(text), dotted);
    }

    void Trim_Blank_Upper()
    {
        // Control characters such as \x01 are trimmed along with whitespace, but \x7f is kept.
        QCOMPARE(Trim_Text(QStringLiteral("\t\r\n x y \x01")), QStringLiteral("x y"));
        QCOMPARE(Trim_Text(QStringLiteral(" \x7f ")), QStringLiteral("\x7f"));
        QVERIFY(Is_Blank(QStringLiteral(" \t\n")));
        QVERIFY(Is_Blank(QString()));
        QVERIFY(!Is_Blank(QStringLiteral(" . ")));
        // Only ASCII letters are upper-cased; the accented letter stays as it is.
        QCOMPARE(Upper_Text(QStringLiteral("us915-hybrid \u00e9")),
                 QStringLiteral("US915-HYBRID \u00e9"));
    }

    // The padding and byte rule of the hexadecimal key fields, shared by the device images and
    // the parameter window.
    void Hex_Fields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("padded"); // the text padded to twice the field size

        QTest::newRow("empty") << "" << 4 << true << QByteArray::fromHex("00000000") << "00000000";
        // Text shorter than the field is padded on the left: ABC becomes 00000ABC, bytes 00 00 0A
        // BC.
        QTest::newRow("odd length padded")
            << "ABC" << 4 << true << QByteArray::fromHex("00000ABC") << "00000ABC";
        QTest::newRow("lower case")
            << "deadbeef" << 4 << true << QByteArray::fromHex("DEADBEEF") << "deadbeef";
        // A digit pair holding a blank or sign is stored as 0 and the text still counts as
        // fitting.
        QTest::newRow("pair with a blank or sign gives 0")
            << " 1-1" << 2 << true << QByteArray::fromHex("0000") << " 1-1";
        QTest::newRow("full length")
            << "0123456789abcdef" << 8 << true << QByteArray::fromHex("0123456789ABCDEF")
            << "0123456789abcdef";
        // Nine digits exceed a 4-byte field, so the call reports false and leaves the field
        // untouched.
        QTest::newRow("one digit too many")
            << "000000001" << 4 << false << QByteArray::fromHex("EEEEEEEE") << "000000001";
    }
    void Hex_Fields()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(bool, fits);
        QFETCH(QByteArray, expected);
        QFETCH(QString, padded);
        // The field starts filled with 0xEE so that any byte the call leaves unwritten shows in
        // the comparison.
        std::vector<std::uint8_t> field(static_cast<size_t>(size), 0xEE);
        QCOMPARE(Hex_To_Bytes(text, field), fits);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(field.data()), size), expected);
        // Pad_Zero_Left keeps the case of the text and leaves text already longer than the width
        // as it is.
        QCOMPARE(Pad_Zero_Left(text, 2 * size), padded);
    }
};

QTEST_GUILESS_MAIN(Test_Text_Utils)
#include "Test_Text_Utils.moc"
