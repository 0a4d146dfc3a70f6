/*
 * Writes the whole catalog, line by line, into a Document. BuildCatalog calls one function per
 * section in page order, and these share a Writer that sets each line's text, then its colours,
 * and then appends it. Table, Centred, Rule and the banner functions only produce strings, which
 * the sections hand to the Writer. Widths are counted in bytes, so text with characters outside
 * ASCII has to be converted with _cp437 first. The regions are marked in the order in which
 * RegionNames lists them.
 */
#include "content.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "banner.h"
#include "cp437.h"

namespace catalog {

namespace {

// The suffix makes each character one byte, so that size() counts screen columns. As plain UTF-8
// the two dots would take two bytes each and the size would be 81 instead of 79.
constexpr std::string_view kTitle =
    " TORVAX SOFTWARE  ·  KELTAR I Dealer and Price Catalog  ·  Edition March 1996  "_cp437;
constexpr std::string_view kHelp =
    " Use ARROW KEYS to scroll         Press ESC to exit         Press \"P\" to print ";
constexpr std::string_view kNotReady =
    "         Sorry, printer not ready. Please check cables and try again.          ";
// These three lines have to fill the width exactly, which is 79 columns. If the wording changes,
// the blanks must make up the difference, or the build stops here.
static_assert(kTitle.size() == kLineWidth);
static_assert(kHelp.size() == kLineWidth);
static_assert(kNotReady.size() == kLineWidth);

// Colours by role.
constexpr int kBody = 1;
constexpr int kBannerTop = 5;
constexpr int kBannerMiddle = 3;
constexpr int kBannerBottom = 4;
constexpr int kDecoration = 11;  // rules and remarks
constexpr int kKeyWord = 14;
constexpr int kHeading = 15;

struct Part {
  // Only a view: a string built inside the braces of a Parts call lives until that call has
  // returned, so a Part must not be kept any longer.
  std::string_view text;
  int colour;
};

std::string Centred(std::string_view text) {
  // The comparison comes first because the difference is unsigned and would wrap for a longer
  // text, which instead gets no margin and is not cut. FRANCE has 6 letters: (79 - 6) / 2 = 36
  // blanks on the left, and the odd column falls to the right.
  const std::size_t margin = text.size() < kLineWidth ? (kLineWidth - text.size()) / 2 : 0;
  return std::string(margin, ' ') + std::string(text);
}

// The count is of pieces, not of columns; the two agree only for a piece of one byte, as Rule and
// Table::Edge need. A count of zero gives an empty string.
std::string Repeated(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// A rule across the page with one blank at either end.
std::string Rule(std::string_view piece) {
  return " " + Repeated(piece, kLineWidth - 2) + " ";
}

// Box-drawn tables, indented by two columns. Cells are padded with blanks to
// the width of their column.
class Table {
 public:
  // Widths leave out the borders. A line takes 2 columns of indent, the widths and one border more
  // than there are columns: {42, 12, 12} gives 2 + 66 + 4 = 72, which has to stay within
  // kLineWidth.
  explicit Table(std::initializer_list<int> widths) : widths_(widths) {}

  std::string Top() const { return Edge("┌"_cp437, "┬"_cp437, "┐"_cp437); }
  std::string Middle() const { return Edge("├"_cp437, "┼"_cp437, "┤"_cp437); }
  std::string Bottom() const { return Edge("└"_cp437, "┴"_cp437, "┘"_cp437); }
  // Closes a full-width row above and opens the columns below.
  std::string Opening() const { return Edge("├"_cp437, "┬"_cp437, "┤"_cp437); }

  // There must not be more cells than widths, since the index into widths_ is not checked. With
  // fewer cells the row ends early and its right border no longer meets the edges.
  std::string Row(std::initializer_list<std::string_view> cells) const {
    std::string line = "  ";
    line += "│"_cp437;
    std::size_t column = 0;
    for (std::string_view cell : cells) {
      std::string padded(cell);
      // resize also cuts: a cell longer than its column loses its end without notice. Padding goes
      // only to the right, so the cells bring their own blanks on the left, which is how the
      // prices are lined up.
      padded.resize(static_cast<std::size_t>(widths_[column++]), ' ');
      line += padded;
      line += "│"_cp437;
    }
    return line;
  }

 private:
  std::string Edge(std::string_view left, std::string_view joint, std::string_view right) const {
    std::string line = "  " + std::string(left);
    for (std::size_t i = 0; i < widths_.size(); ++i) {
      // The joint stands only between columns, at the places where Row puts its inner borders, so
      // edges and rows of the same table line up.
      if (i > 0) line += joint;
      line += Repeated("─"_cp437, widths_[i]);
    }
    return line + std::string(right);
  }

  std::vector<int> widths_;
};

class Writer {
 public:
  explicit Writer(Document& document) : document_(document) {}

  // One line, the whole width in one colour.
  void Line(std::string_view text, int colour) {
    // The text is passed on as it is, neither wrapped nor cut, so the sections break their
    // paragraphs by hand to fit kLineWidth.
    document_.SetLine(text);
    document_.SetColours(1, kLineWidth, colour);
    document_.AppendLine();
  }

  // One line made of parts in their own colours; the last colour runs on to
  // the end of the line.
  void Parts(std::initializer_list<Part> parts) {
    std::string text;
    std::vector<std::pair<int, int>> starts;  // first column, colour
    for (const Part& part : parts) {
      // Columns count from 1, so a part begins one past the text collected so far. The size has to
      // be read before the part is added.
      starts.emplace_back(static_cast<int>(text.size()) + 1, part.colour);
      text += part.text;
    }
    document_.SetLine(text);
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const int last = i + 1 < starts.size() ? starts[i + 1].first - 1 : kLineWidth;
      document_.SetColours(starts[i].first, last, starts[i].second);
    }
    document_.AppendLine();
  }

  void Blank() {
    document_.SetLine("");
    document_.AppendLine();
  }

  // Call this before writing the region's first line, as RegionHeading does. Sections that draw a
  // heading of their own call it directly, and each call uses up the next entry of RegionNames.
  void StartRegion() { document_.MarkRegion(); }

  // A region's heading between two rules of division signs.
  void RegionHeading(std::string_view name) {
    StartRegion();
    Line(Rule("÷"_cp437), kDecoration);
    Line(Centred(name), kHeading);
    Line(Rule("÷"_cp437), kDecoration);
    Blank();
  }

  void Banner(const std::vector<std::string>& rows, std::initializer_list<int> colours) {
    std::size_t width = 0;
    // The rows come with their trailing blanks cut, so the widest one sets a common margin.
    // Centring each row by itself would shift them against each other and break up the letters.
    for (const std::string& row : rows) width = std::max(width, row.size());
    // The rows must not be wider than kLineWidth, as the unsigned difference would wrap. TORVAX is
    // 71 wide and gets (79 - 71) / 2 = 4 blanks; a full seventh letter would make it 83, too wide
    // for the page.
    const std::string margin((kLineWidth - width) / 2, ' ');
    auto colour = colours.begin();
    for (const std::string& row : rows) {
      Line(margin + row, *colour);
      // Stops at the last colour, which then serves all remaining rows; a single colour thus
      // paints the whole banner. The list must not be empty, since its first entry is read for the
      // first row.
      if (colour + 1 != colours.end()) ++colour;
    }
  }

 private:
  // Not owned: the document has to outlive the Writer.
  Document& document_;
};

void MakerBanner(Writer& w) {
  w.Blank();
  const std::vector<std::string> large = LargeBanner("TORVAX");
  w.Banner(large,
           {kBannerTop, kBannerTop, kBannerMiddle, kBannerMiddle, kBannerBottom, kBannerBottom});
  w.Blank();
  w.Banner(SmallBanner("SOFTWARE"), {kBannerTop, kBannerMiddle, kBannerBottom});
  w.Blank();
}

// The postal address is written out again in GermanSpeakingCountries and OtherCountries, the
// telephone number in the first of these and the fax number in the second, so a change has to be
// made in each place.
void MakerAddress(Writer& w) {
  const std::string rule = Rule("─"_cp437);
  w.Line(rule, kBody);
  w.Line("   Torvax Software  ·  Am Kieselbach 7  ·  D-99999 Kieselfurt  ·  Germany"_cp437, kBody);
  w.Line("   Telephone +49 9999 550123                Fax +49 9999 550124", kBody);
  w.Line("   Web www.torvax.example                   E-mail post@torvax.example", kBody);
  w.Line(rule, kBody);
  w.Line("   Member of the Circle of Independent Games Makers, Kieselfurt chapter.", kBody);
  w.Blank();
}

void Introduction(Writer& w) {
  w.Line("  Thank you for your interest in KELTAR I, our collection of three action", kBody);
  w.Line("  puzzle games with level editors and highscore tables. We welcome orders", kBody);
  w.Line("  from all over the world!", kBody);
  w.Blank();
  w.Line("  KELTAR I holds three games: KELTAR-BALL, where snakes of coloured balls", kBody);
  w.Line("  come to rest so that three of a kind burst; KELTAR-COBRA, where a hungry", kBody);
  w.Line("  snake eats its way through 99 boxes full of monsters; and KELTAR-DIA, where", kBody);
  w.Line("  columns of three balls fall into a well. BALL and COBRA come with level", kBody);
  w.Line("  editors for boxes of your own.", kBody);
  w.Blank();
  w.Line("  On the following pages you find the dealers who sell our games in their", kBody);
  w.Line("  countries. Please order from the dealer for your country: that is the", kBody);
  w.Line("  quickest and cheapest way for you.", kBody);
  w.Blank();
  w.Line("  If there is no dealer for your country, order directly from us: print the", kBody);
  w.Line("  order form file ORDER.TXT, fill it in and send it to the address above.", kBody);
  w.Line("  For orders from outside Germany we add a shipping surcharge.", kBody);
  // This sentence binds the later sections: a region added to the catalog needs a price table of
  // its own, in the currency its customers pay in.
  w.Line("  Every section below lists its prices, in the currency in which you pay there.", kBody);
  w.Blank();
  w.Line("  Press F7 to jump to your country, or press \"P\" to print this catalog.", kBody);
  w.Blank();
}

void GermanSpeakingCountries(Writer& w) {
  w.RegionHeading("DEUTSCHLAND  ·  ÖSTERREICH  ·  SCHWEIZ"_cp437);
  w.Line("  Kunden in Deutschland, Österreich und der Schweiz bestellen direkt bei uns:"_cp437,
         kBody);
  w.Blank();
  const Table t{38, 10, 10, 10};
  // One cell across the whole table below: the four columns of t take 38 + 10 + 10 + 10 = 68, and
  // the three borders between them make it 71. If a width in t changes, this one has to follow.
  const Table address{71};
  w.Line(address.Top(), kBody);
  w.Line(address.Row({"  Torvax Software  ·  Am Kieselbach 7  ·  D-99999 Kieselfurt"_cp437}),
         kBody);
  // This edge closes the address row and opens the price columns in one line, which is why the
  // address table has no Bottom and t no Top.
  w.Line(t.Opening(), kBody);
  w.Line(t.Row({" Programm", "    DM", "    öS"_cp437, "   sFr"}), kBody);
  w.Line(t.Middle(), kBody);
  w.Line(t.Row({" KELTAR I (Ball, Cobra, Dia)", "   39,-", "   290,-", "   36,-"}), kBody);
  w.Line(t.Row({" KELTAR I Level-Diskette", "   19,-", "   140,-", "   18,-"}), kBody);
  w.Line(t.Row({" KELTAR I mit Level-Diskette", "   49,-", "   360,-", "   45,-"}), kBody);
  w.Line(t.Row({" NEBELTURM (Grafik-Abenteuer)", "   45,-", "   330,-", "   42,-"}), kBody);
  w.Line(t.Bottom(), kBody);
  w.Blank();
  w.Line("  Die Level-Diskette bringt je 99 neue Runden für KELTAR-BALL und"_cp437, kBody);
  w.Line("  KELTAR-COBRA. Alle Programme laufen auf jedem PC mit VGA-Karte.", kBody);
  w.Line("  Schüler und Studenten erhalten gegen Nachweis 10 % Rabatt."_cp437, kBody);
  w.Blank();
  w.Line("  So bestellen Sie:", kBody);
  w.Parts({{"  » Mit dem Bestellformular: Drucken Sie die Datei "_cp437, kBody},
           {"ORDER.TXT", kDecoration},
           {" aus, füllen"_cp437, kBody}});
  w.Line("    Sie es aus und schicken Sie es an die obige Adresse."_cp437, kBody);
  w.Line("  » Per Telefon: +49 9999 550123, Montag bis Freitag von 9 bis 18 Uhr."_cp437, kBody);
  w.Blank();
  w.Line("  Wir liefern per Nachnahme. Alle Preise enthalten die gesetzliche Mehrwert-", kBody);
  w.Line("  steuer. Für Porto und Verpackung berechnen wir DM 8,- je Sendung, nach"_cp437, kBody);
  w.Line("  Österreich und in die Schweiz DM 14,-. Lieferzeit: zwei bis drei Werktage."_cp437,
         kBody);
  w.Blank();
}

void France(Writer& w) {
  w.RegionHeading("FRANCE");
  w.Line("  Notre revendeur en France vous livre KELTAR I en version française :"_cp437, kBody);
  w.Blank();
  const Table t{28, 33, 10};
  w.Line(t.Top(), kBody);
  w.Line(t.Row({" Logiciels Pervenche", " KELTAR I (trois jeux)", "   199 F"}), kBody);
  // The empty last cell is still needed: it is padded to 10 blanks and keeps the right border in
  // place.
  w.Line(t.Row({" 14, rue des Glycines", " disquette 3\"1/2, notice", ""}), kBody);
  w.Line(t.Row({" F-99000 Valbrume", " en français"_cp437, ""}), kBody);
  w.Line(t.Bottom(), kBody);
  w.Line("  Téléphone : +33 1 99 99 01 23 (du lundi au vendredi, de 10 h à 19 h)"_cp437, kBody);
  w.Line("  Envoi sous 48 heures ; frais de port : 25 F par commande."_cp437, kBody);
  w.Blank();
}

void NorthAmerica(Writer& w) {
  w.RegionHeading("NORTH AMERICA");
  w.Line("  Our dealer for the USA and Canada:", kBody);
  w.Blank();
  w.Line("      Brindlewood Game Supply", kBody);
  w.Line("      4410 Larkspur Avenue, Suite 12", kBody);
  w.Line("      Cedar Bend, MN 55999, USA", kBody);
  w.Blank();
  w.Line("  Telephone:       (612) 555-0142   (Monday to Saturday, 9 a.m. to 7 p.m.)", kBody);
  w.Line("  Fax:             (612) 555-0143", kBody);
  w.Line("  Bulletin board:  (612) 555-0144   (up to 28800 bps, 8N1, 24 hours a day)", kBody);
  w.Blank();
  // The US$ prices stand again in CreditCardOrdering and OnlineOrdering for the products offered
  // there. They are separate literals, so a new price has to be entered in each table.
  const Table t{42, 12, 12};
  w.Line(t.Top(), kBody);
  w.Line(t.Row({" Product", "    US$", "    Can$"}), kBody);
  w.Line(t.Middle(), kBody);
  w.Line(t.Row({" KELTAR I (three games, 3.5\" disk)", "   24.95", "   32.95"}), kBody);
  w.Line(t.Row({" KELTAR I Level Disk", "   12.95", "   16.95"}), kBody);
  w.Line(t.Row({" KELTAR I with Level Disk", "   32.95", "   43.95"}), kBody);
  w.Line(t.Row({" NEBELTURM (graphic adventure)", "   29.95", "   39.95"}), kBody);
  w.Line(t.Bottom(), kBody);
  w.Line("  Prices do not include shipping and sales tax. Brindlewood also sends you", kBody);
  w.Line("  its free mail-order catalog of games and utilities on request.", kBody);
  w.Blank();
}

void CreditCardOrdering(Writer& w) {
  // Marks the region itself instead of using RegionHeading, because this heading is in the body
  // colour and has a rule only below it.
  w.StartRegion();
  w.Line(Centred("NEW: CREDIT CARD ORDERING (NORTH AMERICA ONLY!)"), kBody);
  w.Line(Rule("÷"_cp437), kDecoration);
  w.Blank();
  w.Line("  Customers in the USA and Canada can now pay for our games by credit card.", kBody);
  w.Line("  Your order is taken by the Quillmere Order Desk, an independent order", kBody);
  w.Line("  service that sends out the disks within two working days.", kBody);
  w.Blank();
  w.Parts({{"  PHONE:   ", kKeyWord},
           {"(612) 555-0170, Monday to Friday 8 a.m. to 8 p.m. and Saturday", kBody}});
  // Continues the telephone entry, indented to the column where the values after the key words
  // begin.
  w.Line("           9 a.m. to 1 p.m. (Central Time)", kBody);
  w.Parts({{"  FAX:     ", kKeyWord}, {"(612) 555-0171, 24 hours a day", kBody}});
  w.Parts({{"  E-MAIL:  ", kKeyWord}, {"orders@quillmere.example", kBody}});
  w.Parts({{"  MAIL:    ", kKeyWord},
           {"Quillmere Order Desk, P.O. Box 4471, Cedar Bend, MN 55999, USA", kBody}});
  w.Line("           All major credit cards are welcome.", kBody);
  w.Blank();
  const Table t{42, 14, 12};
  w.Line(t.Top(), kBody);
  w.Line(t.Row({" Product", " Number", "    US$"}), kBody);
  w.Line(t.Middle(), kBody);
  w.Line(t.Row({" KELTAR I (three games, 3.5\" disk)", " TX-101", "   24.95"}), kBody);
  w.Line(t.Row({" KELTAR I with Level Disk", " TX-102", "   32.95"}), kBody);
  w.Line(t.Row({" NEBELTURM (graphic adventure)", " TX-201", "   29.95"}), kBody);
  w.Line(t.Bottom(), kBody);
  w.Line("  Shipping: US$ 4.00 per order. Please give the product number, your card", kBody);
  w.Line("  number and its expiry date.", kBody);
  w.Blank();
  w.Line("  IMPORTANT: The order desk cannot answer questions about our games!", kHeading);
  w.Line("  IMPORTANT: Please do not send cash or cheques to the order desk.", kHeading);
  w.Blank();
  w.Line("  Questions about our games? Write to us at the address on the first page.", kDecoration);
  w.Blank();
}

void OtherCountries(Writer& w) {
  w.RegionHeading("OTHER COUNTRIES");
  w.Line("  Customers in all other countries order directly from us. Please print the", kBody);
  w.Parts({{"  order form file ", kBody},
           {"ORDER.TXT", kDecoration},
           {", fill it in and send it by mail or by fax to:", kBody}});
  w.Blank();
  w.Line("      Torvax Software, Am Kieselbach 7, D-99999 Kieselfurt, Germany", kBody);
  w.Line("      Fax +49 9999 550124", kBody);
  w.Blank();
  // The prices repeat the DM column of GermanSpeakingCountries as separate literals, so the two
  // tables have to be changed together.
  const Table t{42, 12};
  w.Line(t.Top(), kBody);
  w.Line(t.Row({" Product", "     DM"}), kBody);
  w.Line(t.Middle(), kBody);
  w.Line(t.Row({" KELTAR I (Ball, Cobra, Dia)", "   39,-"}), kBody);
  w.Line(t.Row({" KELTAR I Level Disk", "   19,-"}), kBody);
  w.Line(t.Row({" KELTAR I with Level Disk", "   49,-"}), kBody);
  w.Line(t.Row({" NEBELTURM (graphic adventure)", "   45,-"}), kBody);
  w.Line(t.Bottom(), kBody);
  w.Blank();
  w.Line("  Please pay in advance by international money order in German marks; we", kBody);
  w.Line("  cannot take credit cards from outside North America. We add DM 16,- for", kBody);
  w.Line("  shipping within Europe and DM 24,- for airmail to all other countries.", kBody);
  w.Line("  The order form is in English, German and French, and orders usually leave", kBody);
  w.Line("  our house within a week of your payment.", kBody);
  w.Blank();
}

void OnlineOrdering(Writer& w) {
  w.StartRegion();
  const std::string words = " ORDERING VIA ";
  // The words take 14 columns, blanks included. Of the 79 - 2 - 14 = 63 columns left for the rule,
  // the left side gets 31. The right side is computed as the remainder, 32, so that the odd column
  // is not lost and the line ends one blank before the edge.
  const int left = (kLineWidth - 2 - static_cast<int>(words.size())) / 2;
  const int right = kLineWidth - 2 - static_cast<int>(words.size()) - left;
  w.Parts({{" " + Repeated("─"_cp437, left), kDecoration},
           {words, kHeading},
           {Repeated("─"_cp437, right), kDecoration}});
  w.Blank();
  // Ten letters make 59 columns, narrow enough only as a small banner: LargeBanner would need 119.
  // The one colour given holds for all three rows.
  w.Banner(SmallBanner("COMPUSERVE"), {kBannerTop});
  w.Blank();
  w.Line("  Members of the service can order our games online through the service's", kBody);
  w.Line("  own order service: open its shopping area, look for TORVAX and choose an", kBody);
  w.Line("  order number below. The price is added to your monthly bill.", kBody);
  const Table t{40, 14, 14};
  w.Line(t.Top(), kBody);
  w.Line(t.Row({" Product", " Order number", " Price"}), kBody);
  w.Line(t.Middle(), kBody);
  w.Line(t.Row({" KELTAR I", "    2101", " US$ 24.95"}), kBody);
  w.Line(t.Row({" KELTAR I with Level Disk", "    2102", " US$ 32.95"}), kBody);
  w.Line(t.Bottom(), kBody);
  w.Blank();
}

void ClosingNote(Writer& w) {
  const std::string stars = Rule("*");
  w.Line(stars, kHeading);
  w.Line("  We are always looking for more dealers! If you would like to sell our games",
         kDecoration);
  // The full stop is a part of its own so that the key word colour ends with the address;
  // otherwise it would run on to the end of the line.
  w.Parts({{"  in your country, please write to ", kDecoration},
           {"dealers@torvax.example", kKeyWord},
           {".", kDecoration}});
  w.Line(stars, kHeading);
}

}  // namespace

std::string_view TitleLine() {
  return kTitle;
}
std::string_view HelpLine() {
  return kHelp;
}
std::string_view PrinterNotReadyLine() {
  return kNotReady;
}

// Entry i names the region marked by the i-th StartRegion call of BuildCatalog. Nothing checks
// this, so a region that is added, removed or moved needs the same change here, and kRegionCount
// has to match. With too few names the last entries would be empty; too many do not compile.
const std::array<std::string_view, kRegionCount>& RegionNames() {
  static const std::array<std::string_view, kRegionCount> kNames = {
      " Deutschland, Österreich, Schweiz"_cp437,
      " France"_cp437,
      " North America"_cp437,
      " NEW: CREDIT CARD ORDERING (NORTH AMERICA ONLY!)"_cp437,
      " Other Countries"_cp437,
      " Ordering via CompuServe"_cp437,
  };
  return kNames;
}

// Nothing here clears the document, so each call adds the whole catalog to it. The first three
// sections mark no region and stand before the first one; the closing note marks none either and
// follows the last region's text.
void BuildCatalog(Document& document) {
  Writer w(document);
  MakerBanner(w);
  MakerAddress(w);
  Introduction(w);
  GermanSpeakingCountries(w);
  France(w);
  NorthAmerica(w);
  CreditCardOrdering(w);
  OtherCountries(w);
  OnlineOrdering(w);
  ClosingNote(w);
}

}  // namespace catalog
