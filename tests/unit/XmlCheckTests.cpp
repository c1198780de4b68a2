#include "core/XmlCheck.h"

#include <gtest/gtest.h>
#include <string>

TEST (XmlCheck, PlainWellFormedXmlPassesAndEverythingElseIsRefused)
{
    struct Case
    {
        std::string text;
        bool plain;
    };
    const std::string deep40 = [] {
        std::string s;
        for (int i = 0; i < 40; ++i)
            s += "<a>";
        for (int i = 0; i < 40; ++i)
            s += "</a>";
        return s;
    }();
    const Case cases[] = {
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS stateVersion=\"2\">\r\n"
          "  <PARAM id=\"amount\" value=\"55.0\"/>\r\n  <ZUVFREEZE curve=\"-1.00,-2.50\"/>\r\n</PARAMS>\r\n",
          true },
        { "\xef\xbb\xbf<A b='1' c=\"x&amp;y&#233;\"><!-- note --><B/>text &lt; <![CDATA[<<]]></A>", true },
        { "<A/>", true },
        { "<A></B>", false },             // mismatched close
        { "<A>", false },                 // never closed
        { "<A/><B/>", false },            // two roots
        { "<!DOCTYPE A><A/>", false },    // document types are not ours
        { "<A><?pi?></A>", false },       // processing instruction inside
        { "<A b=c/>", false },            // unquoted attribute
        { "<A b=\"1\"c=\"2\"/>", false }, // attributes run together
        { "<A>&broken</A>", false },      // entity without its end
        { "<A b=\"<\"/>", false },        // '<' in an attribute
        { "<A>\xa4</A>", false },         // not UTF-8
        { std::string ("<A>\0</A>", 8), false },
        { "", false },
        { deep40, false }, // deeper than the limit
    };
    for (const auto& c : cases)
        EXPECT_EQ (zo::core::isPlainXml (c.text.data(), c.text.size()), c.plain) << c.text;
}
