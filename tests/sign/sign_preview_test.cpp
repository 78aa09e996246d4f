// The signature image group and the placement preview, played by a scripted user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/sign/record_text.h"
#include "tests/support/sandbox.h"
#ifndef _WIN32
#include "tests/support/device_node.h"
#endif
#include "tests/kit/scripted/scripted_user.h"
#include "ui/kit/file_dialog.h"
#include "ui/sign/bitmap_file.h"
#include "ui/sign/preview_geometry.h"
#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

namespace zyld::sign {
namespace {

using kit::scripted::DialogDriver;
using kit::scripted::DrawCall;
using kit::scripted::ScriptedUser;
using test::HostText;
using test::Sandbox;
using test::SetHostText;
using test::W;
namespace fs = test::fs;
namespace ctl = resources::signature_dialog;

constexpr int kSignatureDialog = resources::kIddSignature;

// Writes the low byte first, as bitmap headers store their numbers: 54 becomes 36 00 00 00. The
// four bytes are overwritten in place, so they must already be there.
void Put(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 24-bit bitmap file whose first stored row is red and the others blue.
std::string TwoColourBitmap(int width, int height, bool topDown) {
    // Rows of a bitmap are padded to a multiple of four bytes: 2 pixels are 6 bytes and take 8,
    // while 20 pixels are 60 and need no padding.
    const int stride = (width * 3 + 3) / 4 * 4;
    // The 14-byte file header and the 40-byte info header come first, so pixels start at 54.
    // Header fields not set below stay zero, which for the compression field means uncompressed.
    std::string bytes(54 + stride * height, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put(bytes, 10, 54);
    Put(bytes, 14, 40);
    Put(bytes, 18, static_cast<std::uint32_t>(width));
    // A negative height, stored as two's complement, marks rows kept from the top down; a positive
    // one marks the usual bottom-up order.
    Put(bytes, 22, static_cast<std::uint32_t>(topDown ? -height : height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            char* pixel = &bytes[54 + row * stride + x * 3];  // blue, green, red
            // Row 0 becomes 00 00 FF, red, and the others FF 00 00, blue. Being the first stored
            // row, the red one ends up at the top or the bottom of the picture depending on the
            // height's sign.
            pixel[0] = row == 0 ? 0 : static_cast<char>(0xFF);
            pixel[2] = row == 0 ? static_cast<char>(0xFF) : 0;
        }
    }
    return bytes;
}

// Tests prepare the record, queue a dialog on user and call Sign. They then look at the record
// that came back and at the drawing calls the scripted user logged.
class SignPreview : public testing::Test {
protected:
    SignPreview() {
        sandbox.InstallRealTool();
        sandbox.SetEnv("LANGUAGE", "en");
        std::memset(&record, 0, sizeof record);
    }

    fs::path WriteImage(const char* name, const std::string& bytes) {
        const fs::path path = sandbox.root() / name;
        test::WriteFile(path, bytes);
        return path;
    }

    // Replaces all the flags, so a test that wants the image hidden clears them afterwards. The
    // path is laid over the field without a terminator: after a longer path the field must be
    // cleared first, or the old ending stays.
    void UseImage(const fs::path& image) {
        const WString path = W(image.string());
        SetHostText(record.szImageFile, path);
        record.dwFlags = SSF_VISIBLE;
    }

    int Sign(int width = 2100, int height = 2970) {
        // Mode 2 can be confirmed without a digital ID, so these tests leave the store empty.
        return ZYLDSIGN(2, width, height, ZYLD_TEXT("Acme Writer"), &record, nullptr, 0);
    }

    // The preview as last copied to the screen in one block.
    const kit::Bitmap* LastComposedPreview() const {
        // Paints are searched from the newest back, so after several dialogs the last one counts.
        // The pointer leads into the scripted user's log and is meant to be read before another
        // dialog is played. Null means no composed page was drawn, which is how tests see that no
        // image was shown.
        for (auto paint = user.Paints().rbegin(); paint != user.Paints().rend(); ++paint) {
            for (const DrawCall& call : paint->calls) {
                if (call.kind == DrawCall::Kind::DrawBitmap && call.surface == ctl::kPreview) {
                    return &call.bitmap;
                }
            }
        }
        return nullptr;
    }

    Sandbox sandbox;
    ScriptedUser user;
    SignatureSettings record;
};

// Opens the dialog twice, for an A4 page and a square one, and compares the two preview controls.
// Height and corner must agree, so the page's shape changes the width alone.
TEST_F(SignPreview, TakesThePagesShape) {
    kit::Rect a4;
    kit::Rect square;
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        a4 = d.State(ctl::kPreview).rect;
        d.PressEscape();
    });
    Sign(2100, 2970);
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        square = d.State(ctl::kPreview).rect;
        d.PressEscape();
    });
    Sign(2100, 2100);
    EXPECT_EQ(square.Height(), a4.Height());
    // The ratio is cut to whole percent before it is applied: 2100 / 2970 is 0.707, taken as 70,
    // so a square 200 pixels wide would make an A4 page of 140, not 141.
    EXPECT_EQ(a4.Width(), square.Width() * 70 / 100);
    EXPECT_EQ(a4.left, square.left);
    EXPECT_EQ(a4.top, square.top);
}

// Positions are kept in points, but the preview places the image on whole pixels. Confirming
// without touching anything therefore still moves them to the pixel grid.
TEST_F(SignPreview, PositionsRoundTripThroughThePreviewScale) {
    record.dImageX = 36.0;
    record.dImageY = 72.0;
    double scale = 0;
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        const kit::Rect preview = d.State(ctl::kPreview).rect;
        scale = PreviewScale({preview.Width(), preview.Height()}, 2100, 2970);
        d.Click(kit::kIdOk);
    });
    EXPECT_EQ(Sign(), 0);
    // At a scale of 0.3, for example, 36 points are 10.8 pixels, rounded to 11, and come back as
    // about 36.67 points.
    EXPECT_DOUBLE_EQ(record.dImageX, static_cast<int>(scale * 36.0 + 0.5) / scale);
    EXPECT_DOUBLE_EQ(record.dImageY, static_cast<int>(scale * 72.0 + 0.5) / scale);
}

TEST_F(SignPreview, PositionsOffThePageAreTakenAsItsEdge) {
    const double a4Height = PagePoints(2970);  // 841.9 points
    // Not a number and negative values count as 0, while 1e300 and 900 lie beyond the 841.9 points
    // of the page's height and are held at it.
    const std::pair<double, double> cases[] = {
        {std::nan(""), 0}, {1e300, a4Height}, {-5, 0}, {-1e300, 0}, {900, a4Height}};
    for (const auto& [given, edge] : cases) {
        // Set anew each round, because confirming writes the corrected position back into the
        // record.
        record.dImageX = given;
        record.dImageY = given;
        double scale = 0;
        user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
            const kit::Rect preview = d.State(ctl::kPreview).rect;
            scale = PreviewScale({preview.Width(), preview.Height()}, 2100, 2970);
            d.Click(kit::kIdOk);
        });
        EXPECT_EQ(Sign(), 0);
        // Within the rounding to a preview pixel.
        EXPECT_NEAR(record.dImageY, edge, 0.5 / scale) << given;
        // The edge in the table is the one for the height, so the narrower width is checked as a
        // range: about 595 points plus half a preview pixel.
        EXPECT_LE(record.dImageX, PagePoints(2100) + 0.5 / scale) << given;
        EXPECT_GE(record.dImageX, 0.0) << given;
    }
}

TEST_F(SignPreview, DraggingPastTheEdgeLeavesTheImageOnePixelInside) {
    UseImage(WriteImage("stamp.bmp", TwoColourBitmap(200, 100, false)));
    kit::Size preview;
    double scale = 0;
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        const kit::Rect frame = d.State(ctl::kPreview).rect;
        preview = {frame.Width(), frame.Height()};
        scale = PreviewScale(preview, 2100, 2970);
        // The drag ends two pixels from the far corner, where an image hanging from the pointer
        // would reach over both edges.
        d.Drag({frame.left + 10, frame.top + 10}, {frame.right - 2, frame.bottom - 2});
        d.Click(kit::kIdOk);
    });
    EXPECT_EQ(Sign(), 0);
    // The record's size is 0 here, so the image is drawn at the default size.
    const kit::Size drawn = DrawnImageSize(scale, {200, 100}, 2100, 2970, kDefaultImageSize);
    // In a preview 140 pixels wide, an image 30 wide stops at 140 - 30 - 1 = 109, which the scale
    // turns back into points.
    EXPECT_DOUBLE_EQ(record.dImageX, (preview.width - drawn.width - 1) / scale);
    EXPECT_DOUBLE_EQ(record.dImageY, (preview.height - drawn.height - 1) / scale);
}

// The arrow keys move the image from wherever it stands, at the page's corner and when it is
// wider than the preview too, and stop at the page's edges.
struct KeyPlacement {
    const char* label;
    int bitmapWidth;
    double startX, startY;
    int dx, dy;
    double expectedX, expectedY;  // preview pixels; -1 for the far edge
};

void PrintTo(const KeyPlacement& c, std::ostream* os) { *os << c.label; }

class SignPreviewKeys : public SignPreview, public testing::WithParamInterface<KeyPlacement> {};

TEST_P(SignPreviewKeys, MoveTheImageHeldOnThePage) {
    const KeyPlacement& c = GetParam();
    UseImage(WriteImage("stamp.bmp", TwoColourBitmap(c.bitmapWidth, 20, false)));
    record.dImageX = c.startX;
    record.dImageY = c.startY;
    record.nImageSize = 100;
    kit::Size preview;
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        // The far edge is reckoned from the control's client area, the part the image can be drawn
        // in.
        const kit::Rect client = d.State(ctl::kPreview).ClientRect();
        preview = {client.Width(), client.Height()};
        for (int i = 0; i < 3; ++i) d.PressArrow(ctl::kPreview, c.dx, c.dy);
        d.Click(kit::kIdOk);
    });
    EXPECT_EQ(Sign(), 0);
    const double scale = PreviewScale(preview, 2100, 2970);
    const kit::Size drawn = DrawnImageSize(scale, {c.bitmapWidth, 20}, 2100, 2970, 100);
    // Worked out from the same geometry functions the production code offers, since the far edge
    // depends on the control's size and is not a fixed number.
    const double farX = preview.width - drawn.width - 1;
    const double farY = preview.height - drawn.height - 1;
    // The stored points are turned back into preview pixels, so the table can hold whole numbers.
    EXPECT_DOUBLE_EQ(record.dImageX * scale, c.expectedX < 0 ? farX : c.expectedX);
    EXPECT_DOUBLE_EQ(record.dImageY * scale, c.expectedY < 0 ? farY : c.expectedY);
}

// The start at 1000 points lies beyond A4's width of about 595, so the image begins at the right
// edge and further presses keep it there. The 2000-pixel image leaves no room sideways: x is held
// at 0 while y still moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignPreviewKeys,
    testing::Values(KeyPlacement{"FromTheCornerRight", 20, 0, 0, 1, 0, 3, 0},
                    KeyPlacement{"FromTheCornerDown", 20, 0, 0, 0, 1, 0, 3},
                    KeyPlacement{"AtTheCornerLeftStays", 20, 0, 0, -10, 0, 0, 0},
                    KeyPlacement{"AtTheFarEdgeRightStays", 20, 1000, 0, 10, 0, -1, 0},
                    KeyPlacement{"WiderThanThePreviewMovesDown", 2000, 0, 0, 0, 10, 0, 30}),
    [](const auto& param) { return std::string(param.param.label); });

// A screen reader reads where the image stands and how large it is, and nothing while it is
// hidden.
TEST_F(SignPreview, ThePreviewsValueIsTheImagesPlaceAndSize) {
    UseImage(WriteImage("stamp.bmp", TwoColourBitmap(20, 20, false)));
    std::vector<WString> values;
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        // The value is read three times: as opened, after a move of 10 pixels down, and after the
        // click that hides the image.
        values.push_back(d.State(ctl::kPreview).accessibleValue);
        d.PressArrow(ctl::kPreview, 0, 10);
        values.push_back(d.State(ctl::kPreview).accessibleValue);
        d.Click(ctl::kVisible);
        values.push_back(d.State(ctl::kPreview).accessibleValue);
        d.PressEscape();
    });
    Sign();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], u"Image 0 pt from the left and 0 pt from the top of the page, size 50%");
    // How many points 10 pixels make depends on the preview's size, so the checks ask that the
    // left distance is still 0 and the top one is not.
    EXPECT_NE(values[1].find(u"0 pt from the left and "), WString::npos);
    EXPECT_EQ(values[1].find(u"and 0 pt from the top"), WString::npos) << test::Utf8(values[1]);
    EXPECT_EQ(values[2], u"");
}

TEST_F(SignPreview, AnImageWiderThanThePreviewSitsAtItsLeftEdge) {
    UseImage(WriteImage("wide.bmp", TwoColourBitmap(2000, 10, false)));
    // Would be a valid place for a small image. For one wider than the preview there is no place
    // that fits, so it is set to the left edge, and the record comes back with exactly 0.
    record.dImageX = 100;
    record.nImageSize = 100;
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) { d.Click(kit::kIdOk); });
    EXPECT_EQ(Sign(), 0);
    EXPECT_EQ(record.dImageX, 0.0);
}

TEST_F(SignPreview, TopDownRowsAreDrawnTheRightWayUp) {
    // Stored top-down, the red row is the image's top; stored bottom-up, its bottom.
    for (const bool topDown : {true, false}) {
        UseImage(WriteImage("rows.bmp", TwoColourBitmap(40, 40, topDown)));
        record.dImageX = 0;
        record.dImageY = 0;
        record.nImageSize = 100;
        user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) { d.PressEscape(); });
        Sign(254, 254);  // 72 points square: the preview's scale is above one pixel per point
        const kit::Bitmap* page = LastComposedPreview();
        ASSERT_NE(page, nullptr);
        // Colours read as 0xRRGGBB. The pixel lies near the page's top edge, where the image
        // starts: a top-down file shows its red first row there, a bottom-up one shows blue.
        EXPECT_EQ(page->Pixel(5, 1), topDown ? 0xFF0000u : 0x0000FFu) << topDown;
    }
}

TEST_F(SignPreview, HiddenImageShowsThePageFrameAndDoesNotMove) {
    UseImage(WriteImage("stamp.bmp", TwoColourBitmap(20, 20, false)));
    // Undoes the visible flag that UseImage has just set; the file name stays, so an image exists
    // but is hidden.
    record.dwFlags = 0;
    record.dImageX = 0;
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        const kit::Rect frame = d.State(ctl::kPreview).rect;
        EXPECT_FALSE(d.IsEnabled(ctl::kBrowse));
        EXPECT_FALSE(d.IsEnabled(ctl::kImageSize));
        // With a visible image a click here would move it, and dImageX would no longer be 0 below.
        d.MouseDown({frame.left + 30, frame.top + 30});
        d.MouseUp({frame.left + 30, frame.top + 30});
        d.Click(kit::kIdOk);
    });
    EXPECT_EQ(Sign(), 0);
    EXPECT_EQ(record.dImageX, 0.0);
    EXPECT_EQ(LastComposedPreview(), nullptr);
}

// Files that are no bitmap, or no regular file at all: nothing blocks or reads without end, and
// the preview shows the framed white page.
TEST_F(SignPreview, AFileThatIsNoBitmapShowsTheFramedWhitePage) {
    // The text begins with BM, the mark of a bitmap file, so the check has to go beyond the first
    // two bytes.
    std::vector<fs::path> images{WriteImage("not.bmp", "BM this is not a bitmap, but long enough"),
                                 sandbox.root()};
#ifndef _WIN32
    // Opening a FIFO for reading normally waits until something writes to it; nothing ever does
    // here, so a plain open would hang the dialog.
    const fs::path fifo = sandbox.root() / "fifo.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    images.push_back(fifo);
    // A source of endless zeros, which reading to the end would never finish. Making the node may
    // be refused, and then this case is left out.
    if (zyld::test::MakeDeviceNode(sandbox.root() / "zero.bmp", zyld::test::Device::Zero)) {
        images.push_back(sandbox.root() / "zero.bmp");
    }
#endif
    for (const fs::path& image : images) {
        UseImage(image);
        user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) { d.PressEscape(); });
        EXPECT_EQ(Sign(), -1);
        bool framed = false;
        for (const auto& paint : user.Paints()) {
            for (const DrawCall& call : paint.calls) {
                framed |= call.kind == DrawCall::Kind::Rectangle && call.surface == ctl::kPreview;
            }
        }
        EXPECT_TRUE(framed) << image;
        EXPECT_EQ(LastComposedPreview(), nullptr) << image;
    }
}

// The framed white page says why it shows no image.
TEST_F(SignPreview, AnImageThatCannotBeDrawnIsExplainedOnThePage) {
    const fs::path large = sandbox.root() / "large.bmp";
    test::WriteFile(large, TwoColourBitmap(2, 2, false));
    // The file keeps the header of a valid 2 by 2 bitmap and is grown to one byte over the limit,
    // so its size is the one thing wrong with it.
    fs::resize_file(large, kMaxBitmapFileBytes + 1);
    const std::pair<fs::path, WString> cases[] = {
        {sandbox.root() / "missing.bmp", u"The image file cannot be found or opened."},
        {large, u"The image file is too large: at most 80 MB."},
        {WriteImage("photo.bmp", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0')),
         u"The image file is not a Windows bitmap (BMP), or it is damaged."},
        {WriteImage("cut.bmp", TwoColourBitmap(40, 40, false).substr(0, 100)),
         u"The image file is not a Windows bitmap (BMP), or it is damaged."},
    };
    for (const auto& [image, reason] : cases) {
        // UseImage writes no terminator, so large.bmp laid over missing.bmp would read large.bmpmp
        // and give the reason for a missing file.
        std::memset(record.szImageFile, 0, sizeof record.szImageFile);
        UseImage(image);
        user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) { d.PressEscape(); });
        EXPECT_EQ(Sign(), -1);
        WString said;
        for (const auto& paint : user.Paints()) {
            for (const DrawCall& call : paint.calls) {
                if (call.kind == DrawCall::Kind::Text && call.surface == ctl::kPreview) {
                    // Later texts replace earlier ones, so the last reason drawn in the preview is
                    // the one compared.
                    said = call.text;
                }
            }
        }
        EXPECT_EQ(said, reason) << image;
    }
}

TEST_F(SignPreview, ARecordSizeBetweenTheSliderStepsIsDrawnAsItIs) {
    UseImage(WriteImage("stamp.bmp", TwoColourBitmap(200, 100, false)));
    record.nImageSize = 55;
    double scale = 0;
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        const kit::Rect preview = d.State(ctl::kPreview).rect;
        scale = PreviewScale({preview.Width(), preview.Height()}, 2100, 2970);
        d.Click(kit::kIdOk);
    });
    EXPECT_EQ(Sign(), 0);
    EXPECT_EQ(record.nImageSize, 55);
    const kit::Size drawn = DrawnImageSize(scale, {200, 100}, 2100, 2970, 55);
    // Makes sure 55 and 50 differ by at least a pixel at this scale; if they did not, an image
    // drawn at the slider's step would pass as well.
    ASSERT_NE(drawn, DrawnImageSize(scale, {200, 100}, 2100, 2970, 50));
    // The image's pixels on the composed page, blue and red, span the drawn size.
    const kit::Bitmap* page = LastComposedPreview();
    ASSERT_NE(page, nullptr);
    int width = 0;
    int height = 0;
    for (int y = 0; y < page->Height(); ++y) {
        int inRow = 0;
        for (int x = 0; x < page->Width(); ++x) {
            // Counts pixels that are exactly blue or red, so the white page and its frame stay out
            // of the measure. The widest row gives the image's width, and the number of rows with
            // such a pixel gives its height.
            inRow += page->Pixel(x, y) == 0x0000FFu || page->Pixel(x, y) == 0xFF0000u ? 1 : 0;
        }
        width = std::max(width, inRow);
        height += inRow > 0 ? 1 : 0;
    }
    EXPECT_EQ(width, drawn.width);
    EXPECT_EQ(height, drawn.height);
}

// The folder is the one below Security in which the stamp for that language is looked up.
struct StampCase {
    const char* language;
    const char* folder;
};

void PrintTo(const StampCase& c, std::ostream* os) { *os << c.language; }

class DefaultStamp : public SignPreview, public testing::WithParamInterface<StampCase> {};

TEST_P(DefaultStamp, ComesFromTheToolFolderWhenTheRecordNamesNoImage) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows takes the interface language from the user's settings, not from "
                    "the environment";
#endif
    sandbox.SetEnv("LANGUAGE", GetParam().language);
    // The fixture's record names no image, so the text shown in the dialog must come from this
    // file being found.
    const fs::path stamp = sandbox.InstallFolder() / "Security" / GetParam().folder / "stamp01.bmp";
    fs::create_directories(stamp.parent_path());
    test::WriteFile(stamp, TwoColourBitmap(20, 20, false));
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(ctl::kImageFile), W(stamp.string()));
        d.PressEscape();
    });
    Sign();
}

// Japanese has a folder of its own, while Russian shares us with English.
INSTANTIATE_TEST_SUITE_P(Languages, DefaultStamp,
                         testing::Values(StampCase{"en", "us"}, StampCase{"ja", "jp"},
                                         StampCase{"ru", "us"}),
                         [](const auto& param) { return std::string(param.param.language); });

TEST_F(SignPreview, BrowseAsksForABitmapAndTakesTheChoice) {
    const fs::path stamp = WriteImage("chosen.bmp", TwoColourBitmap(20, 20, false));
    // Browse is disabled while the image is hidden, so the visible flag must be set for the clicks
    // to work.
    record.dwFlags = SSF_VISIBLE;
    user.ExpectDialog(kSignatureDialog,
                      [&](DialogDriver& d) {
                          // The file dialog is played within the click, so the new name can be
                          // read on the next line. The queued answers are used in order: the
                          // choice for this click, the cancel for the second.
                          d.Click(ctl::kBrowse);
                          EXPECT_EQ(d.Text(ctl::kImageFile), W(stamp.string()));
                          d.Click(ctl::kBrowse);  // cancelled: the name stays
                          d.Click(kit::kIdOk);
                      })
        .ChooseFile(W(stamp.string()))
        .CancelFileDialog();
    EXPECT_EQ(Sign(), 0);
    EXPECT_EQ(HostText(record.szImageFile), W(stamp.string()));
    ASSERT_EQ(user.FileDialogs().size(), 2u);
    const kit::FileDialogRequest& request = user.FileDialogs()[0].request;
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.defaultExtension, u".bmp");
    // The dialog itself insists that the folder and the file exist, so a new name cannot be chosen
    // there.
    EXPECT_EQ(request.flags, kit::kHideReadOnly | kit::kPathMustExist | kit::kFileMustExist);
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].patterns, std::vector<WString>{u"*.bmp"});
    // The second request starts from the name the first one brought in, not from the empty name
    // the record came with.
    EXPECT_EQ(user.FileDialogs()[1].request.initialName, W(stamp.string()));
    // It opens where the current image lies.
    EXPECT_EQ(user.FileDialogs()[1].request.initialFolder, W(sandbox.root().string()));
}

// The sandbox has no stamp file here. The dialog must then show an empty name, not the path where
// a stamp would have been.
TEST_F(SignPreview, NoStampInstalledLeavesTheNameEmpty) {
    user.ExpectDialog(kSignatureDialog, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(ctl::kImageFile), u"");
        d.PressEscape();
    });
    Sign();
}

}  // namespace
}  // namespace zyld::sign
