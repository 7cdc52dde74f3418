#include "shell/updates/Appcast.h"

#include <gmock/gmock.h>

namespace tavrine {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

QString text(const char *utf8) {
    return QString::fromUtf8(utf8);
}

QByteArray feedOf(const QByteArray &items) {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:u="https://example.org/updates"><channel><title>Tavrine</title>)" +
           items + "</channel></rss>\n";
}

constexpr auto enclosure = R"(<enclosure url="https://example.org/t.deb" length="1234" type="x"/>)";

QByteArray itemOf(const QByteArray &fields) {
    return "<item><title>x</title>" + fields + "</item>";
}

/// Of a feed with one item of these fields.
QList<AppcastItem> itemsOf(const QByteArray &fields) {
    return itemsOfAppcast(feedOf(itemOf(fields))).value_or(QList<AppcastItem>(99));
}

TEST(Appcast, anItemHasAVersionANameASystemAndAPlace) {
    EXPECT_EQ(
        itemsOf(QByteArray("<u:version>2.4.0</u:version><u:shortVersionString> 2.4 </u:shortVersionString>"
                           "<u:minimumSystemVersion>2.36</u:minimumSystemVersion>") +
                enclosure),
        QList({AppcastItem{text("2.4.0"), text("2.4"), text("2.36"), QUrl(text("https://example.org/t.deb")), 1234}}));
}

TEST(Appcast, withoutANameTheVersionIsShownAndWithoutASystemAnyWillDo) {
    EXPECT_EQ(itemsOf(QByteArray("<version>2.4.0</version>") + enclosure),
              QList({AppcastItem{text("2.4.0"), text("2.4.0"), {}, QUrl(text("https://example.org/t.deb")), 1234}}));
}

TEST(Appcast, theItemsComeInTheirOrderAndTheBadOnesAreLeftOut) {
    const auto items = itemsOfAppcast(feedOf(itemOf(QByteArray("<version>2.4</version>") + enclosure) +
                                             itemOf("<version>9</version>") +
                                             itemOf(QByteArray("<version>2.5</version>") + enclosure)));
    ASSERT_TRUE(items);
    ASSERT_THAT(*items, SizeIs(2));
    EXPECT_EQ(items->front().version, text("2.4"));
    EXPECT_EQ(items->back().version, text("2.5"));
}

TEST(Appcast, aFieldThatIsMissingTwiceThereOrImpossibleLeavesTheItemOut) {
    const QByteArray version = "<version>2.4</version>";
    EXPECT_THAT(itemsOf(version + enclosure), SizeIs(1));
    for (const QByteArray &fields :
         {QByteArray(enclosure), version, version + version + enclosure, version + enclosure + enclosure,
          "<version/>" + QByteArray(enclosure), "<version>x</version>" + QByteArray(enclosure),
          version + "<shortVersionString>a</shortVersionString><shortVersionString>b</shortVersionString>" + enclosure,
          version + "<minimumSystemVersion>new</minimumSystemVersion>" + enclosure,
          version + R"(<enclosure length="1"/>)", version + R"(<enclosure url="https://example.org/"/>)",
          version + R"(<enclosure url="https://example.org/" length="0"/>)",
          version + R"(<enclosure url="https://example.org/" length="-1"/>)",
          version + R"(<enclosure url="https://example.org/" length="9223372036854775808"/>)",
          version + R"(<enclosure url="https://example.org/" length="many"/>)"})
        EXPECT_THAT(itemsOf(fields), IsEmpty()) << fields.toStdString();
}

TEST(Appcast, onlyAnAddressOverHttpsIsOne) {
    for (const char *url :
         {"http://example.org/", "file:///etc/passwd", "javascript:alert(1)", "//example.org/", "t.deb",
          "https:///t.deb", "https://a b/", "https://user:word@example.org/", "HTTPS", "https://example.org/%zz"})
        EXPECT_THAT(itemsOf(QByteArray("<version>2.4</version><enclosure length='1' url='") + url + "'/>"), IsEmpty())
            << url;
}

TEST(Appcast, anAddressHasTwoThousandAndFortyEightSignsAtMost) {
    const auto itemsOfLength = [](qsizetype length) {
        const QByteArray start = "https://example.org/";
        return itemsOf("<version>2.4</version><enclosure length='1' url='" + start +
                       QByteArray(length - start.size(), 'a') + "'/>");
    };
    EXPECT_THAT(itemsOfLength(2048), SizeIs(1));
    EXPECT_THAT(itemsOfLength(2049), IsEmpty());
}

TEST(Appcast, aNameThatCouldBeTakenForMarkupIsNone) {
    for (const char *name : {"&lt;b>2.4&lt;/b>", "2.4&amp;", "a\nb",
                             "\xe2\x80\xae"
                             "4.2",
                             "2.4&quot;", ""})
        EXPECT_THAT(itemsOf(QByteArray("<version>2.4</version><shortVersionString>") + name + "</shortVersionString>" +
                            enclosure),
                    IsEmpty())
            << name;
    EXPECT_THAT(
        itemsOf(QByteArray("<version>2.4</version><shortVersionString>2.4 (Ä_b+1-x)</shortVersionString>") + enclosure),
        SizeIs(1));
}

TEST(Appcast, aVersionOfTenThousandDigitsIsNone) {
    EXPECT_THAT(itemsOf("<version>" + QByteArray(10'000, '9') + "</version>" + enclosure), IsEmpty());
}

TEST(Appcast, aFeedWithoutVersionsIsOneAndWhatIsNoFeedIsNone) {
    EXPECT_THAT(itemsOfAppcast(feedOf({})).value(), IsEmpty());
    for (const char *bytes : {"", " ", "x", "<rss>", "<rss><channel>", "<html><body/></html>", "<rss/>",
                              "<rss><channel/></rss><rss/>", "<channel><item/></channel>", "\xef\xbb\xbf", "\0"})
        EXPECT_FALSE(itemsOfAppcast(bytes)) << bytes;
    const QByteArray feed = feedOf(itemOf(QByteArray("<version>2.4</version>") + enclosure));
    for (qsizetype length = 0; length < feed.size() - 1; ++length)
        EXPECT_FALSE(itemsOfAppcast(feed.first(length))) << length;
}

TEST(Appcast, itemsElsewhereThanInTheChannelAreNone) {
    const QByteArray item = itemOf(QByteArray("<version>2.4</version>") + enclosure);
    EXPECT_THAT(itemsOfAppcast(feedOf("<group>" + item + "</group>")).value(), IsEmpty());
    EXPECT_THAT(itemsOfAppcast("<rss><channel/>" + item + "</rss>").value(), IsEmpty());
}

TEST(Appcast, aDocumentThatDeclaresAnythingIsNone) {
    const QByteArray item = itemOf(QByteArray("<version>2.4</version>") + enclosure);
    for (const char *declaration :
         {"<!DOCTYPE rss>", "<!DOCTYPE rss [<!ENTITY a 'b'>]>", "<!DOCTYPE rss SYSTEM 'file:///etc/passwd'>",
          "<!DOCTYPE rss [<!ENTITY a SYSTEM 'file:///etc/passwd'>]>"})
        EXPECT_FALSE(itemsOfAppcast(QByteArray(declaration) + "<rss><channel>" + item + "</channel></rss>"))
            << declaration;
    EXPECT_FALSE(itemsOfAppcast("<rss><channel>&unknown;" + item + "</channel></rss>"));
}

TEST(Appcast, aBillionLaughsAreNone) {
    QByteArray declarations = "<!ENTITY a0 'ha'>";
    for (int i = 1; i < 40; ++i)
        declarations +=
            "<!ENTITY a" + QByteArray::number(i) + " '" + ("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "'>";
    EXPECT_FALSE(itemsOfAppcast("<!DOCTYPE rss [" + declarations + "]><rss><channel><item><version>&a39;</version>" +
                                enclosure + "</item></channel></rss>"));
}

TEST(Appcast, anythingButUtf8IsNone) {
    const QByteArray item = itemOf(QByteArray("<version>2.4</version>") + enclosure);
    EXPECT_FALSE(itemsOfAppcast(feedOf("<title>\xff</title>" + item)));
    EXPECT_FALSE(itemsOfAppcast(feedOf("<title>\xc0\xaf</title>" + item)));
    EXPECT_FALSE(itemsOfAppcast(feedOf("<title>\xed\xa0\x80</title>" + item)));
    const QString wide = QString::fromUtf8(feedOf(item));
    EXPECT_FALSE(itemsOfAppcast(QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2)));
}

TEST(Appcast, sixteenElementsDeepIsTheMost) {
    const auto feedOfDepth = [](int depth) {
        return feedOf(QByteArray("<a>").repeated(depth - 2) + QByteArray("</a>").repeated(depth - 2));
    };
    EXPECT_TRUE(itemsOfAppcast(feedOfDepth(16)));
    EXPECT_FALSE(itemsOfAppcast(feedOfDepth(17)));
}

TEST(Appcast, aThousandVersionsAreTheMost) {
    const QByteArray item = itemOf(QByteArray("<version>2.4</version>") + enclosure);
    EXPECT_THAT(itemsOfAppcast(feedOf(item.repeated(1000))).value(), SizeIs(1000));
    EXPECT_FALSE(itemsOfAppcast(feedOf(item.repeated(1001))));
}

} // namespace
} // namespace tavrine
