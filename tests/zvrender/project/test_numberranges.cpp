// Numbers in a project file that no show holds (not finite, huge, beyond an int): the
// real loader takes them in, the canvases draw the project on real OpenGL, and what is
// saved again reads back as it was written.
#include "projecttestsupport.h"

#include "zvrender/foundation/xmlfile.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvscreenstencil.h"
#include "zvrender/scene/zvzone.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>


#include <cmath>
#include <cstdlib>

using namespace projecttest;

namespace {

// One project with the value V in every number the drawing computes with: the zone's
// corners, position and size, the canvases' view, origin and output sizes, a display's
// real size and position, a screen's output corners.
const char *const kTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<project name="n" guid="a1b2c3d4-0000-4000-8000-000000000001" path="/tmp/" volume="V">
	<monitors>
		<monitor realW="V" realH="1080" realX="V" realY="0" local="1" guid="d1500000-0000-4000-8000-0000000000a1" name="D">
			<rect x="V" y="0" width="V" height="1080" angle="0" scale="1" centerX="V" centerY="540"/>
		</monitor>
	</monitors>
	<screens>
		<screen delayFrame="0" name="S" showName="1" guid="5c000000-0000-4000-8000-0000000000a1">
			<rect x="0" y="0" width="800" height="600" angle="0" scale="1" centerX="400" centerY="300"/>
			<screenRect x="0" y="0" width="800" height="600" angle="0" scale="1" centerX="400" centerY="300">
				<point x="0" y="0"/><point x="V" y="0"/><point x="V" y="600"/><point x="0" y="600"/>
			</screenRect>
		</screen>
	</screens>
	<elements>
		<element type="2" name="p.png" path="PICTURE" guid="5e1ec701-1111-4222-8333-0000000a0001" width="64" height="48" frames="1"/>
	</elements>
	<displayCanvas viewX="V" viewY="0" scale="1" initWidth="V" rate="V" rateInit="V" originX="V" originY="0" canvasOriginX="V" canvasOriginY="-4000"/>
	<current>
		<real viewX="-4000" viewY="-4000">
			<scence name="Live" guid="5ce00000-0000-4000-8000-0000000000a1" canvasType="0" viewX="0">
				<zone guid="2a0e0000-0000-4000-8000-0000000000a1" sourceGuid="5e1ec701-1111-4222-8333-0000000a0001" x="V" y="V" width="V" height="V"/>
				<zone guid="2a0e0000-0000-4000-8000-0000000000a2" sourceGuid="5e1ec701-1111-4222-8333-0000000a0001">
					<rect x="V" y="0" width="V" height="10" angle="0" scale="V" centerX="V" centerY="V">
						<point x="-V" y="0"/><point x="V" y="0"/><point x="V" y="V"/><point x="-V" y="V"/>
					</rect>
				</zone>
			</scence>
		</real>
		<pre/>
	</current>
</project>
)";

// Fills the template. The patterns include the quotes, so just attributes that consist wholly of V
// are replaced, not a V inside other text.
QString projectWith(const QString &value, const QString &picture)
{
    QString text = QString::fromUtf8(kTemplate);
    text.replace(QStringLiteral("PICTURE"), picture);
    // The corners marked "-V" get the opposite sign. For "inf" that gives "-inf"; for "-inf" it
    // gives "--inf", which the last line turns into "inf" by removing the double minus.
    text.replace(QStringLiteral("\"-V\""), QStringLiteral("\"-") + value + QStringLiteral("\""));
    text.replace(QStringLiteral("\"V\""), QStringLiteral("\"") + value + QStringLiteral("\""));
    return text.replace(QStringLiteral("--"), QString());
}

// Returns false if the file cannot be opened or written. It is closed when file goes out of scope,
// so the caller can load it at once.
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Checks that a rectangle lies within the limits the drawing code can compute with. The checks do
// not stop at the first failure, so one run reports each bad coordinate, with what naming its
// owner.
void expectDrawable(const ZvAreaRect &rect, const std::string &what)
{
    // llabs works in long long, where the lowest int, -2147483648, still has a positive
    // counterpart.
    EXPECT_LE(std::llabs(rect.x), ZvAreaRect::kPositionLimit) << what;
    EXPECT_LE(std::llabs(rect.y), ZvAreaRect::kPositionLimit) << what;
    EXPECT_LE(rect.width, ZvAreaRect::kSizeLimit) << what;
    EXPECT_LE(rect.height, ZvAreaRect::kSizeLimit) << what;
    for (const ZvPoint &p : rect.corners.corners) {
        // The finite check is needed for the message as much as for the limit: p.x is printed, so
        // nan and inf can be told from a value that is merely too large.
        EXPECT_TRUE(std::isfinite(p.x) && std::abs(p.x) <= ZvAreaRect::kPointLimit) << what << " x " << p.x;
        EXPECT_TRUE(std::isfinite(p.y) && std::abs(p.y) <= ZvAreaRect::kPointLimit) << what << " y " << p.y;
    }
}

// The parameter is text and not a number, because it goes into the file exactly as written,
// including forms such as nan.
class NumberRanges : public ProjectTest, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

// Takes one value through the whole path: written into a file, loaded, checked against the limits,
// drawn, saved, loaded again and saved once more. The two saved texts have to be equal.
TEST_P(NumberRanges, LoadedProjectDrawsAndSavesWhatItReadsBack)
{
    const QString value = QString::fromLatin1(GetParam());
    const QString picture = tmp.path() + QStringLiteral("/p.png");
    ASSERT_TRUE(writePicture(picture));
    const QString path = tmp.path() + QStringLiteral("/hostile.vlprj");
    ASSERT_TRUE(writeText(path, projectWith(value, picture)));

    const std::shared_ptr<ZvScheme> scheme = ZvScheme::LoadProject(wide(path));
    ASSERT_TRUE(scheme) << "numbers out of range take their defaults; the file still loads";
    setCurScheme(scheme);
    const ZvScence::DrawList zones = scheme->getRealScence()->drawListSnapshot();
    // Neither zone may be dropped for its numbers. One gives its place as plain attributes, the
    // other as a nested rect with corner points, so both ways of reading are covered.
    ASSERT_EQ(zones->size(), 2u);
    for (const auto &zone : *zones) expectDrawable(zone->rectSnapshot(), "zone");
    ASSERT_EQ(scheme->displays.size(), 1u);
    const auto display = scheme->displays.front();
    EXPECT_GE(display->getRealW(), 0);
    EXPECT_LE(display->getRealW(), int(ZvAreaRect::kSizeLimit));
    expectDrawable(display->rectSnapshot(), "display");
    ASSERT_EQ(scheme->screens.size(), 1u);
    expectDrawable(scheme->screens.front()->outputRectSnapshot(), "screen output");

    // The editing frame and the output preview of the real-time canvas, and the program
    // thumbnail, as the render loops draw them.
    const int w = 320, h = 180;
    const OffscreenTarget offscreen = makeOffscreenTarget(w, h);
    ASSERT_TRUE(offscreen.data);
    const auto &data = offscreen.data;
    const auto &target = offscreen.texture;
    const auto device = data->m_D3DResource;
    // The origins and zooms come from the file, but the sizes are set here, so both canvases draw
    // onto the 320 by 180 target.
    for (const auto &canvas : {scheme->realCanvas, scheme->displayCanvas}) {
        canvas->setCanvasSize(w, h);
        canvas->setViewportWidth(w);
        canvas->setViewportHeight(h);
        canvas->setOutputAspect(float(w), float(h));
    }
    // The drawing calls share one frame on the device and have to stay between beginFrame and
    // endFrame.
    device->beginFrame(0x000000, ZV_ADDRESS_CLAMP);
    scheme->getRealScence()->renderFrame(scheme->realCanvas, data, {}, true);
    scheme->getRealScence()->render(scheme->realCanvas, data, {});
    scheme->drawTempDisplays(data);
    device->endFrame(0);
    // Four bytes per pixel: 320 * 180 * 4 = 230400. The pixels are not compared; the read has to
    // succeed after the drawing.
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    EXPECT_TRUE(target->readPixels(pixels.data()));
    scheme->makeProgramThumbnail(scheme->getRealScence());

    // Saved, read and saved again: the same text, every number one a reader takes.
    const QByteArray saved = writtenBytes(*scheme);
    // These are the spellings a stream gives to infinities, to nan and to large numbers in
    // exponent form. None may reach the file.
    for (const char *word : {"inf", "nan", "e+"})
        EXPECT_FALSE(saved.contains(word)) << word << " in\n" << saved.toStdString();
    // A folder of its own lets the second file keep the name hostile.vlprj, from which the loader
    // takes the project's name.
    ASSERT_TRUE(QDir().mkpath(tmp.path() + QStringLiteral("/again")));
    const QString again = tmp.path() + QStringLiteral("/again/hostile.vlprj");
    ASSERT_TRUE(writeText(again, QString::fromUtf8(saved)));
    const std::shared_ptr<ZvScheme> reread = ZvScheme::LoadProject(wide(again));
    ASSERT_TRUE(reread);
    // Loading took the path from the again folder. It is set back, because the path is part of the
    // saved text and would be a difference of its own.
    reread->setPathAndName(scheme->getPath(), scheme->getName());
    EXPECT_EQ(writtenBytes(*reread), saved);
    setCurScheme(nullptr);
}

// Besides inf and nan there are doubles far beyond an int, 3000000000 just above its range, the
// two ends of that range, and a number so small that it is nearly zero.
INSTANTIATE_TEST_SUITE_P(HostileNumbers, NumberRanges,
                         ::testing::Values("inf", "-inf", "nan", "1e300", "-1e300", "3000000000", "2147483647",
                                           "-2147483648", "1e-300"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // Test names may hold letters, digits and underscores, which rules
                             // out values such as "-1e300", so the index is used.
                             return "Case" + std::to_string(info.index);
                         });
