#include "scenetestsupport.h"

#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <QFileInfo>

#include <codecvt>
#include <locale>
#include <sstream>

namespace scenetest {

QString dataFile(const QString &name)
{
    // ctest names the source tree; otherwise this file sits beside the data folder.
    const QByteArray source = qgetenv("VELAMOR_SOURCE_DIR");
    if (!source.isEmpty())
        return QString::fromLocal8Bit(source) + "/tests/zvrender/scene/data/" + name;
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/data/" + name;
}

boost::property_tree::wptree parseXml(const std::string &utf8)
{
    std::wstring_convert<std::codecvt_utf8<wchar_t>> conv;
    std::wistringstream in(conv.from_bytes(utf8));
    boost::property_tree::wptree tree;
    try {
        boost::property_tree::read_xml(in, tree);
    } catch (const std::exception &e) {
        ADD_FAILURE() << "bad test XML: " << e.what();
    }
    return tree;
}

} // namespace scenetest
