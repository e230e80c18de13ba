// zandrel-make-sample: writes the offline mirror (both hosts' documents, scripts and pictures) and
// the OCR dictionary stand-in from the invented set. A developer tool: the build never runs it.
//
//   zandrel-make-sample [--scale N] SAMPLE_DIR DICTIONARY_FILE
//
// SAMPLE_DIR/images and SAMPLE_DIR/act are replaced as a whole; everything else in SAMPLE_DIR stays.
// --scale N writes every champion and every lineup N times (a larger catalogue for the
// benchmarks; the bundled sample is the set once).

#include "catalogue.h"
#include "lineups.h"
#include "sample_pictures.h"
#include "wire_format.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class MirrorWriter {
public:
    explicit MirrorWriter(fs::path root) : m_root(std::move(root)) {}

    void text(const std::string& requestPath, const std::string& content)
    {
        std::ofstream out(prepare(requestPath), std::ios::binary);
        out << content;
        if (!out.flush())
            throw std::runtime_error("cannot write " + requestPath);
    }

    void picture(const std::string& requestPath, const QImage& image, const char* format, int quality = -1)
    {
        const fs::path file = prepare(requestPath);
        if (!image.save(QString::fromStdString(file.string()), format, quality))
            throw std::runtime_error("cannot write " + requestPath);
    }

    int files() const { return m_files; }

private:
    fs::path prepare(const std::string& requestPath)
    {
        const fs::path file = m_root / requestPath.substr(1);
        fs::create_directories(file.parent_path());
        ++m_files;
        return file;
    }

    fs::path m_root;
    int m_files = 0;
};

std::string documentText(const Json& document)
{
    return document.dump(-1, ' ', false) + "\n";
}

void writeCatalogue(MirrorWriter& mirror, const sample::SampleCatalogue& catalogue)
{
    mirror.text(sample::catalogueDocumentPath("chess.js"), documentText(sample::chessDocument(catalogue)));
    mirror.text(sample::catalogueDocumentPath("equip.js"), documentText(sample::equipDocument(catalogue)));
    mirror.text(sample::catalogueDocumentPath("job.js"), documentText(sample::jobDocument(catalogue)));
    mirror.text(sample::catalogueDocumentPath("race.js"), documentText(sample::raceDocument(catalogue)));
}

void writePictures(MirrorWriter& mirror, const sample::SampleCatalogue& catalogue)
{
    for (const sample::ChampionSpec& champion : catalogue.champions) {
        mirror.picture(sample::championPicturePath(champion), sample::championTile(champion), "PNG");
        mirror.picture(sample::widePicturePath(champion), sample::championBanner(champion), "JPG", 55);
    }
    for (const sample::ItemSpec& item : catalogue.items)
        if (!sample::isExcludedItemId(item.id)) // the client never asks for the dropped ones
            mirror.picture(sample::itemPicturePath(item), sample::itemPicture(item), "PNG");
    for (const sample::TraitSpec& trait : catalogue.jobs)
        mirror.picture(sample::jobIconPath(trait), sample::traitIcon(trait, true), "PNG");
    for (const sample::TraitSpec& trait : catalogue.races)
        mirror.picture(sample::raceIconPath(trait), sample::traitIcon(trait, false), "PNG");
}

void writeLineups(MirrorWriter& mirror, const std::vector<sample::LineupDocuments>& lineups)
{
    mirror.text(sample::lineupListPath(),
        sample::wire::listScript(sample::lineupListObject(lineups), /*blankAfterReturn=*/true));
    for (const sample::LineupDocuments& lineup : lineups) {
        mirror.text(sample::lineupNamePath(lineup.key), sample::wire::nameScript(lineup.nameObject));
        mirror.text(sample::lineupGuidePath(lineup.lineId),
            sample::wire::guideScript(lineup.lineId, lineup.guide, lineup.lineName));
    }
}

void writeDictionary(const fs::path& file, const sample::SampleCatalogue& catalogue)
{
    std::ofstream out(file, std::ios::binary);
    for (const sample::ChampionSpec& champion : catalogue.champions)
        out << champion.displayName << '\n';
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

// The N of "--scale N": a whole number from 1 to 100; 0 when it is none.
int parseScale(const std::string& text)
{
    size_t used = 0;
    int scale = 0;
    try {
        scale = std::stoi(text, &used);
    } catch (const std::exception&) {
        return 0;
    }
    return used == text.size() && scale >= 1 && scale <= 100 ? scale : 0;
}

int main(int argc, char** argv)
{
    int scale = 1;
    if (argc == 5 && std::string(argv[1]) == "--scale") {
        scale = parseScale(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc != 3 || scale == 0) {
        std::fputs("usage: zandrel-make-sample [--scale N] SAMPLE_DIR DICTIONARY_FILE   (N from 1 to 100)\n", stderr);
        return 2;
    }
    // Text on pictures needs a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    try {
        const fs::path root = argv[1];
        const sample::SampleCatalogue catalogue = sample::scaledCatalogue(scale);
        const std::vector<sample::LineupDocuments> lineups =
            sample::scaledLineups(sample::sampleLineups(sample::sampleCatalogue()), scale);

        fs::remove_all(root / "images");
        fs::remove_all(root / "act");
        MirrorWriter mirror(root);
        writeCatalogue(mirror, catalogue);
        writeLineups(mirror, lineups);
        writePictures(mirror, catalogue);
        writeDictionary(argv[2], catalogue);
        std::printf("%d files in %s: %zu champions, %zu items, %zu classes, %zu origins, %zu lineups\n", mirror.files(),
            root.string().c_str(), catalogue.champions.size(), catalogue.items.size(), catalogue.jobs.size(),
            catalogue.races.size(), lineups.size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zandrel-make-sample: %s\n", error.what());
        return 1;
    }
    return 0;
}
