/*
 * Checks the XML helpers that files are read and written through. Xml_Load refuses every
 * not-well-formed document, names the file, gives the parser's words with a line and column
 * rendered through the text table, and leaves the target document empty. Well-formed files keep
 * their declaration, comments, attribute order, whitespace-only text and references.
 * Xml_Load_Rooted also wants an element first. Xml_Parse reads the encodings XML allows, and
 * Xml_Save writes only what reads back and refuses a document over Max_File_Size. Each file-based
 * test gets its own Temp_Program fixture.
 */
#include "Temp_Program.h"
#include "common/File_Texts.h"
#include "common/Xml_Doc.h"
#include "texts/Text_Table.h"

#include <QTest>

class Test_Xml_Doc : public QObject {
    Q_OBJECT

private slots:
    // Documents that XML 1.0 calls not well-formed, each refused by the one loader every
    // reader goes through, with the parser's words and the place.
    void Malformed_Is_Refused_data()
    {
        // words is matched against the start of the rendered reason, so each row holds the
        // parser's message without the place that follows it.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("words");
        QTest::newRow("second root after the first")
            << QByteArray("<Par_Gen><a>1</a></Par_Gen>\n<Par_Gen><a>2</a></Par_Gen>")
            << "junk after document element";
        QTest::newRow("text after the root")
            << QByteArray("<Par_Gen><a>1</a></Par_Gen>\ntrailing") << "junk after document element";
        QTest::newRow("undefined entity")
            << QByteArray("<Par_Gen><a>&bogus;</a></Par_Gen>") << "undefined entity";
        QTest::newRow("duplicate attribute")
            << QByteArray("<R><L><row Enable=\"Y\" Enable=\"N\"/></L></R>")
            << "duplicate attribute";
        QTest::newRow("< inside an attribute value")
            << QByteArray("<R><L><row Mnemonic=\"a<b\"/></L></R>") << "not well-formed";
        QTest::newRow("reference to character 0")
            << QByteArray("<Par_Gen><a>&#0;</a></Par_Gen>") << "reference to invalid character";
        QTest::newRow("reference to a control character")
            << QByteArray("<R><L><row Mnemonic=\"&#01;\"/></L></R>")
            << "reference to invalid character";
        QTest::newRow("bytes invalid in UTF-8")
            << QByteArray("<Par_Gen><a>\xC3\x28</a></Par_Gen>") << "not well-formed";
        QTest::newRow("Latin-1 byte in a UTF-8 document")
            << QByteArray("<Par_Gen><a>Temp\xE9rature</a></Par_Gen>") << "not well-formed";
        QTest::newRow("declared encoding the parser does not know")
            << QByteArray("<?xml version=\"1.0\" encoding=\"x-unknown\"?><a/>")
            << "unknown encoding";
        // The length 10 keeps the NUL and the bytes after it; built from the literal alone, the
        // array would end at the NUL.
        QTest::newRow("NUL byte") << QByteArray("<a>x\0y</a>", 10) << "not well-formed";
        QTest::newRow("]]> in text") << QByteArray("<a>x]]>y</a>") << "not well-formed";
        QTest::newRow("unclosed element") << QByteArray("<a><b></a>") << "mismatched tag";
        QTest::newRow("empty file") << QByteArray() << "no element found";
        QTest::newRow("only a declaration")
            << QByteArray("<?xml version=\"1.0\"?>\n") << "no element found";
        // A document type declaration could declare entities (also from outside) and default
        // attributes; none is ever taken, so none is ever expanded or fetched.
        QTest::newRow("internal entity") << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>")
                                         << "document type declaration not accepted";
        QTest::newRow("external entity")
            << QByteArray("<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><a>&e;</a>")
            << "document type declaration not accepted";
        QTest::newRow("external subset")
            << QByteArray("<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/x.dtd\"><a>&e;</a>")
            << "document type declaration not accepted";
        // Each lk stands for ten references to l(k-1), so l9 would expand to 10^9 copies of "ha",
        // 2,000,000,000 bytes; the row shows the declaration is refused before any expansion.
        QByteArray laughs = "<!DOCTYPE a [<!ENTITY l0 \"ha\">";
        for (int k = 1; k < 10; ++k)
            laughs += "<!ENTITY l" + QByteArray::number(k) + " \"" +
                      QByteArray("&l" + QByteArray::number(k - 1) + ";").repeated(10) + "\">";
        QTest::newRow("entity expansion bomb") << laughs + "]><a>&l9;</a>"
                                               << "document type declaration not accepted";
    }
    void Malformed_Is_Refused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, words);
        Temp_Program fx;
        const QString path = fx.Write_File(QStringLiteral("doc.xml"), content);
        pugi::xml_document doc;
        // A node left in doc lets the check below show that a failed load empties the document
        // rather than keeping what was there.
        doc.append_child("left_over");
        File_Problem problem;
        QCOMPARE(Xml_Load(path, doc, &problem), Xml_Load_Result::Malformed);
        QVERIFY(!doc.first_child());
        QCOMPARE(problem.Path, path);
        // The parser's words, then the place, in the language of the texts.
        const QString reason = fx.State->Texts.Text(problem.Reason_Parts);
        // Only the start and the opening of the place are checked, since line and column depend on
        // where the parser stops.
        QVERIFY2(reason.startsWith(words) && reason.contains(QLatin1String(" (line ")),
                 qPrintable(reason));
        // A table that differs only in the place text shows the place is formatted from
        // Reason_Parts when rendered, not fixed at load time.
        Text_Table german;
        german.Fill_Default_Texts();
        german.Set(File_Text::At_Line_Column, QStringLiteral(" (Zeile %d, Spalte %d)"));
        QVERIFY(german.Text(problem.Reason_Parts).contains(QLatin1String(" (Zeile ")));
    }

    // What the files rely on survives the strict reading: declaration and comments as nodes,
    // attributes in their order, whitespace-only texts, character references and the encodings
    // XML allows.
    void Well_Formed_Keeps_What_Files_Rely_On()
    {
        Temp_Program fx;
        // Byte-order mark, declaration, comments before and after the root, an entity and a
        // character reference, a blank attribute, a blank element and a CDATA section.
        const QString path = fx.Write_File(
            QStringLiteral("doc.xml"),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- hand edited -->\n"
            "<R>\n  <L>\n    <row Mnemonic=\"a&amp;b&#10;\" Enable=\"Y\" StartByte=\" \"/>\n"
            "  </L>\n  <k> </k>\n  <t><![CDATA[<x>]]></t>\n</R>\n<!--SW_VERSION = 1.002-->\n");
        pugi::xml_document doc;
        QCOMPARE(Xml_Load(path, doc), Xml_Load_Result::Loaded);
        pugi::xml_node node = doc.first_child();
        QCOMPARE(node.type(), pugi::node_declaration);
        node = node.next_sibling();
        QCOMPARE(node.type(), pugi::node_comment);
        node = node.next_sibling();
        QCOMPARE(QString::fromUtf8(node.name()), QStringLiteral("R"));
        QCOMPARE(node.next_sibling().type(), pugi::node_comment);
        QStringList names;
        for (const pugi::xml_attribute& a : node.child("L").child("row").attributes())
            names << QString::fromUtf8(a.name());
        QCOMPARE(names, (QStringList{"Mnemonic", "Enable", "StartByte"}));
        // &amp; and &#10; are expanded on reading, so a&amp;b&#10; becomes a&b followed by a line
        // feed.
        QCOMPARE(Xml_String(node.child("L").child("row").attribute("Mnemonic").value()),
                 QStringLiteral("a&b\n"));
        // The one-blank text is returned as it is, not swapped for the fallback; CDATA content
        // comes back as plain text.
        QCOMPARE(Xml_Child_Text_Or(node, "k", QStringLiteral("fallback")), QStringLiteral(" "));
        QCOMPARE(Xml_Child_Text_Or(node, "t", QString()), QStringLiteral("<x>"));

        // The first node decides for project files.
        QCOMPARE(Xml_Load_Rooted(path, doc), Xml_Load_Result::Malformed);
        File_Problem problem;
        // The result repeats the one checked just above; this call is made only for the problem it
        // fills.
        Xml_Load_Rooted(path, doc, &problem);
        QCOMPARE(problem.Reason, File_Text::No_Root);
        QCOMPARE(problem.Path, path);
    }

    void Other_Encodings_Read_Alike_data()
    {
        QTest::addColumn<QByteArray>("content");
        // é, € and ü each fit one UTF-16 unit, so two bytes per QChar after the FF FE mark give
        // the UTF-16 row.
        const QString text = QString::fromUtf8("<a v=\"é€\">ü</a>");
        QByteArray utf16le("\xFF\xFE", 2);
        for (const QChar c : text)
            utf16le += QByteArray(reinterpret_cast<const char*>(&c), 2);
        QTest::newRow("UTF-8") << text.toUtf8();
        QTest::newRow("UTF-16 with byte-order mark") << utf16le;
        // ISO-8859-1 has no €, so this row holds é alone, which is why the test checks only that
        // the attribute starts with é.
        QTest::newRow("declared ISO-8859-1")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a v=\"\xE9\">\xFC</a>");
    }
    void Other_Encodings_Read_Alike()
    {
        QFETCH(QByteArray, content);
        pugi::xml_document doc;
        Fault reason;
        QVERIFY2(Xml_Parse(content, doc, &reason), qPrintable(Text_Table().Text(reason)));
        const pugi::xml_node a = doc.child("a");
        QCOMPARE(Xml_String(a.child_value()), QString::fromUtf8("ü"));
        QVERIFY(Xml_String(a.attribute("v").value()).startsWith(QString::fromUtf8("é")));
    }

    // Whatever a value holds, the document written reads back: characters XML cannot hold are
    // left out, everything else is kept.
    void Written_Documents_Read_Back()
    {
        Temp_Program fx;
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("R");
        // kept holds markup characters, tab, CR, LF, non-ASCII, a surrogate pair, U+0085 and DEL,
        // all allowed in XML; the 0x01, U+FFFE, U+FFFF and 0x1F added around it are not, and must
        // be dropped.
        const QString kept = QString::fromUtf8("<&>\"' \t\r\n é 😀 \u0085 \x7f");
        root.append_attribute("k").set_value(
            Xml_Utf8(QStringLiteral("a\x01") + kept + QChar(0xFFFE)).c_str());
        // An element's text follows XML's line-end rule: a carriage return reads back as a line
        // feed, so the element gets none.
        QString text = kept;
        text.remove(u'\r');
        Xml_Add_Text_Element(root, "t", text + QChar(0xFFFF) + QChar(0x1F));
        const QString path = fx.Path(QStringLiteral("out.xml"));
        QVERIFY(Xml_Save(doc, path));
        pugi::xml_document back;
        File_Problem problem;
        QVERIFY2(Xml_Load(path, back, &problem) == Xml_Load_Result::Loaded,
                 qPrintable(problem.Detail));
        // The attribute keeps its tab, CR and LF. XML attribute-value normalization would turn
        // these into spaces if they were written literally, so they come back intact only when
        // escaped.
        QCOMPARE(Xml_String(back.child("R").attribute("k").value()), QStringLiteral("a") + kept);
        QCOMPARE(Xml_Child_Text_Or(back.child("R"), "t", QString()), text);
    }

    // The program never writes a file it would refuse to read.
    void Too_Large_Document_Is_Not_Written()
    {
        Temp_Program fx;
        pugi::xml_document doc;
        // The text alone is Max_File_Size bytes, so the document with its tags around it is larger
        // than the limit.
        Xml_Add_Text_Element(doc.append_child("R"), "m", QString(Max_File_Size, u'x'));
        const QString path = fx.Write_File(QStringLiteral("big.xml"), "<old/>");
        QString error;
        QVERIFY(!Xml_Save(doc, path, &error));
        QVERIFY(!error.isEmpty());
        // The refused save leaves the earlier content in place.
        QCOMPARE(Read_File(path), QByteArray("<old/>"));
    }
};

QTEST_GUILESS_MAIN(Test_Xml_Doc)
#include "Test_Xml_Doc.moc"
