// Documents that are there but cannot be used: the reason is logged and the game carries on
// as for a missing document.
#include <filesystem>
#include <functional>

#include "DataTestSupport.h"
#include "LogCapture.h"

namespace {

namespace fs = std::filesystem;

using DocumentReadTest = DataTest;

TEST_F(DocumentReadTest, AConfigDataThatCannotBeUsedIsReportedForWhatItIs) {
    struct Case {
        // Put into the failure messages, so that a failed check names its row.
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, "missing or empty"},
        {"empty", [](const std::string& p) { std::ofstream{p}; }, "missing or empty"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "a folder, not a file"},
        {"larger than any document",
         [](const std::string& p) {
             // The unnamed stream closes at the end of the statement, which leaves an empty file
             // for resize_file to work on; it cannot create one. Growing it to one byte over the
             // limit needs no data to be written.
             std::ofstream{p};
             fs::resize_file(p, CGlobalData::kMaxDocumentBytes + 1);
         },
         "too large"},
    };
    for (const Case& c : cases) {
        const std::string path = m_resources.path() + "/ConfigData";
        std::error_code ec;
        // The rows share one path and leave a file or a folder behind. The error code form does
        // not throw.
        fs::remove_all(path, ec);
        c.make(path);
        // Opened before the build, because the reason is logged during it.
        LogCapture log;
        CGlobalData* data = build(m_resources.path());
        EXPECT_TRUE(log.has({"\"ConfigData\" not read", c.logged})) << c.what;
        EXPECT_EQ(data->getDataByKind(EK_PLANE02).mAttack, 0) << c.what << ": the zero record, as without a document";
    }
}

} // namespace
