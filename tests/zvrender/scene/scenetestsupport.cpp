/*
 * Gives the scene tests their input: paths to data files under the source tree named by an
 * environment variable, and property trees parsed from UTF-8 XML text.
 */
#include "scenetestsupport.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <QFileInfo>

#include <codecvt>
#include <locale>
#include <sstream>

namespace scenetest {

QString dataFile(const QString &name)
{
    // The test main names the source tree.
    return qEnvironmentVariable("VELAMOR_SOURCE_DIR") + "/tests/zvrender/scene/data/" + name;
}

boost::property_tree::wptree parseXml(const std::string &utf8)
{
    std::wstring_convert<std::codecvt_utf8<wchar_t>> conv;
    std::wistringstream in(conv.from_bytes(utf8));
    boost::property_tree::wptree tree;
    try {
        boost::property_tree::read_xml(in, tree);
    } catch (const std::exception &e) {
        // Malformed XML fails the test without stopping it, and the caller gets an empty tree.
        ADD_FAILURE() << "bad test XML: " << e.what();
    }
    return tree;
}

} // namespace scenetest
