// Listings and their points: made with their points, parsed once from a file,
// plotted and written as CSV from the points.

#include "console_core/buffer_listings.h"
#include "console_core/plot_decimation.h"
#include "console_core/points_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Points as ParseListing gives them, NaN equal to NaN.
void ExpectSamePoints(const std::vector<ListingPoint>& a, const std::vector<ListingPoint>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].number, b[i].number) << i;
        EXPECT_TRUE(a[i].value == b[i].value || (std::isnan(a[i].value) && std::isnan(b[i].value))) << i;
    }
}

// Every form, with values that are numbers and some that are not: the points a
// listing is made with are the points its text reads back as, in every line-end style.
TEST(Listings, MadePointsAreThePointsOfTheirText) {
    const char normal[] = "+001.234567-099.999999\x00\n\"2345678999";
    const char rapid[] = "+0001.234567+0002.000000XXXXXXXXXXXX";
    const unsigned char binary[] = {0x00, 0x00, 0x04, 0xd2, 0xff, 0xff, 0xff, 0xff, 0x80, 0x00, 0x00, 0x00};
    struct Case {
        BufferForm form;
        const char* data;
        uint32_t points;
    };
    const Case cases[] = {
        {BufferForm::Normal, normal, 3},
        {BufferForm::Rapid, rapid, 3},
        {BufferForm::Binary, reinterpret_cast<const char*>(binary), 3},
    };
    for (const Case& c : cases) {
        const Listing made = BufferReadListing(c.form, nullptr, 7, 7 + c.points - 1, 0, ZDS4_RESULT_OK, c.data);
        ASSERT_EQ(made.points.size(), c.points);
        EXPECT_EQ(made.points.front().number, 7u);
        for (const std::string& shown : {made.text, ShownListing(made.text)}) {
            const Listing parsed = ParseListing(shown);
            EXPECT_EQ(parsed.title, made.title);
            ExpectSamePoints(made.points, parsed.points);
        }
    }
    const Listing binary3 = BufferReadListing(BufferForm::Binary, nullptr, 1, 3, 0, ZDS4_RESULT_OK,
                                              reinterpret_cast<const char*>(binary));
    EXPECT_DOUBLE_EQ(binary3.points[0].value, 0.001234);
    EXPECT_DOUBLE_EQ(binary3.points[1].value, -0.000001);
    EXPECT_DOUBLE_EQ(binary3.points[2].value, -2147.483648);
}

TEST(Listings, AFailedReadOrAnyOtherTextHasNoPoints) {
    const Listing failed = BufferReadListing(BufferForm::Rapid, nullptr, 1, 5, 0, ZDS4_RESULT_INVALID_PARAMETER, nullptr);
    EXPECT_TRUE(failed.points.empty());
    EXPECT_TRUE(ParseListing(failed.text).points.empty());
    const Listing other = ParseListing("Some text\r\n\t         1, \"1.0\"\r\n");
    EXPECT_TRUE(other.points.empty());
    EXPECT_EQ(other.text, "Some text\r\n\t         1, \"1.0\"\r\n");
}

TEST(Listings, CsvAndPlotTakeThePoints) {
    const std::vector<ListingPoint> points = {{1, 1.5}, {2, NAN}, {3, -0.0}, {4, 0.1}};
    EXPECT_EQ(PointsCsv(points), "point,value\r\n1,1.5\r\n2,\r\n3,0\r\n4,0.1\r\n");
    const PlotRuns runs = DecimatePoints(points, 1, 4, 100);
    ASSERT_EQ(runs.ends, (std::vector<size_t>{1, 3}));  // the NaN breaks the line
    EXPECT_EQ(runs.points[1].x, 3.0);
}

}  // namespace
