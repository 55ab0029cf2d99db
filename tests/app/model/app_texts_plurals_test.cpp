// Every text with a count, in both languages, for 0, 1, 2 and 1000: the singular and plural forms the
// catalogues give and the count grouped the language's way. The sources are read too, so a counted
// text added or reworded without a line here fails, and so does a text with an integer that is
// neither counted nor named here as not a count.

#include "app/model/app_texts.h"
#include "core/formatting.h"
#include "tests/core/core_texts_sources.h"
#include "tests/support/language_scope.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace orvanta;

namespace {

// The language of the texts and the formatting locale together, as the application sets them.
class Language {
public:
    // The members are initialized in the order of their declaration: the language of the texts
    // changes first, then the current formatting locale is saved, and only then does the body
    // replace it. Saving after setLocale would make the destructor restore the test's own locale.
    Language(const char* language, const char* locale)
        : texts_(language)
        , savedLocale_(format::currentLocale())
    {
        format::setLocale(locale);
    }
    // The body runs before the members are destroyed, so the formatting locale goes back first and
    // the language of the texts after it.
    ~Language() { format::setLocale(savedLocale_); }

private:
    test::LanguageScope texts_;
    std::string savedLocale_;
};

// 1 takes the singular form and the other three the plural, 0 included, in both languages. 1000 is
// there for the grouping: "1.000" in Italian, "1,000" in English. The expected texts in Counted
// are matched to these by index, so a change of order or length here has to be made in each row
// too.
constexpr std::array<long long, 4> counts {0, 1, 2, 1000};

// One text with a count. The singular and the plural are the Italian forms written in the sources
// and, together, the key of the lookup, so they must match the call there to the letter.
struct Counted {
    // Passed to lookupTextN, and it also decides whether the row is tried through appTextN, which
    // is done for "orvanta" only.
    const char* domain; // "orvanta" or "orvanta-core"
    const char* singular;
    const char* plural;
    // At most one value. The test asserts it, because counted() passes on just the first.
    std::vector<std::string> others; // the values after the count
    // The second entry, for 1, is the one that uses the singular form; the others use the plural.
    std::array<const char*, 4> italian; // for 0, 1, 2 and 1000
    std::array<const char*, 4> english;
};

// Serves two tests: one compares the texts each row gives with the expected ones, the other
// compares the pairs of forms with the calls in the sources. A new counted text needs its row
// here, and a text that leaves the sources has to leave the table too.
const std::vector<Counted>& countedTexts()
{
    static const std::vector<Counted> table = {
        {"orvanta-core", "Un'altra categoria", "Altre %lld categorie", {},
            {"Altre 0 categorie", "Un'altra categoria", "Altre 2 categorie", "Altre 1.000 categorie"},
            {"0 other categories", "1 other category", "2 other categories", "1,000 other categories"}},
        {"orvanta", "%lld movimento", "%lld movimenti", {},
            {"0 movimenti", "1 movimento", "2 movimenti", "1.000 movimenti"},
            {"0 movements", "1 movement", "2 movements", "1,000 movements"}},
        {"orvanta", "%lld allegato", "%lld allegati", {},
            {"0 allegati", "1 allegato", "2 allegati", "1.000 allegati"},
            {"0 attachments", "1 attachment", "2 attachments", "1,000 attachments"}},
        {"orvanta", "Eliminare %lld movimento?", "Eliminare %lld movimenti?", {},
            {"Eliminare 0 movimenti?", "Eliminare 1 movimento?", "Eliminare 2 movimenti?",
                "Eliminare 1.000 movimenti?"},
            {"Delete 0 movements?", "Delete 1 movement?", "Delete 2 movements?", "Delete 1,000 movements?"}},
        {"orvanta",
            "Spesa variabile stimata: la media giornaliera del mese precedente (%lld), esclusi i movimenti ricorrenti, "
            "moltiplicata per i giorni che restano (%lld).",
            "Spesa variabile stimata: la media giornaliera dei mesi precedenti (%lld), esclusi i movimenti ricorrenti, "
            "moltiplicata per i giorni che restano (%lld).",
            {"12"},
            {"Spesa variabile stimata: la media giornaliera dei mesi precedenti (0), esclusi i movimenti ricorrenti, "
             "moltiplicata per i giorni che restano (12).",
                "Spesa variabile stimata: la media giornaliera del mese precedente (1), esclusi i movimenti ricorrenti, "
                "moltiplicata per i giorni che restano (12).",
                "Spesa variabile stimata: la media giornaliera dei mesi precedenti (2), esclusi i movimenti ricorrenti, "
                "moltiplicata per i giorni che restano (12).",
                "Spesa variabile stimata: la media giornaliera dei mesi precedenti (1.000), esclusi i movimenti "
                "ricorrenti, moltiplicata per i giorni che restano (12)."},
            {"Estimated variable spending: the daily average of the previous months (0), recurring movements "
             "excluded, multiplied by the days left (12).",
                "Estimated variable spending: the daily average of the previous month (1), recurring movements "
                "excluded, multiplied by the days left (12).",
                "Estimated variable spending: the daily average of the previous months (2), recurring movements "
                "excluded, multiplied by the days left (12).",
                "Estimated variable spending: the daily average of the previous months (1,000), recurring movements "
                "excluded, multiplied by the days left (12)."}},
        {"orvanta", "%lld superato", "%lld superati", {},
            {"0 superati", "1 superato", "2 superati", "1.000 superati"},
            {"0 exceeded", "1 exceeded", "2 exceeded", "1,000 exceeded"}},
        {"orvanta", "Il suo movimento passa a «%2$@». Il suo budget viene tolto.",
            "I suoi %lld movimenti passano a «%@». Il suo budget viene tolto.", {"Altre uscite"},
            {"I suoi 0 movimenti passano a «Altre uscite». Il suo budget viene tolto.",
                "Il suo movimento passa a «Altre uscite». Il suo budget viene tolto.",
                "I suoi 2 movimenti passano a «Altre uscite». Il suo budget viene tolto.",
                "I suoi 1.000 movimenti passano a «Altre uscite». Il suo budget viene tolto."},
            {"Its 0 movements move to “Altre uscite”. Its budget is removed.",
                "Its movement moves to “Altre uscite”. Its budget is removed.",
                "Its 2 movements move to “Altre uscite”. Its budget is removed.",
                "Its 1,000 movements move to “Altre uscite”. Its budget is removed."}},
        {"orvanta", "Anche la sua ricorrenza passa a «%2$@».", "Anche le sue %lld ricorrenze passano a «%@».",
            {"Altre uscite"},
            {"Anche le sue 0 ricorrenze passano a «Altre uscite».", "Anche la sua ricorrenza passa a «Altre uscite».",
                "Anche le sue 2 ricorrenze passano a «Altre uscite».",
                "Anche le sue 1.000 ricorrenze passano a «Altre uscite»."},
            {"Its 0 recurring movements also move to “Altre uscite”.",
                "Its recurring movement also moves to “Altre uscite”.",
                "Its 2 recurring movements also move to “Altre uscite”.",
                "Its 1,000 recurring movements also move to “Altre uscite”."}},
        {"orvanta", "Il suo movimento e le sue ricorrenze passano al conto principale.",
            "I suoi %lld movimenti e le sue ricorrenze passano al conto principale.", {},
            {"I suoi 0 movimenti e le sue ricorrenze passano al conto principale.",
                "Il suo movimento e le sue ricorrenze passano al conto principale.",
                "I suoi 2 movimenti e le sue ricorrenze passano al conto principale.",
                "I suoi 1.000 movimenti e le sue ricorrenze passano al conto principale."},
            {"Its 0 movements and its recurring movements move to the main account.",
                "Its movement and its recurring movements move to the main account.",
                "Its 2 movements and its recurring movements move to the main account.",
                "Its 1,000 movements and its recurring movements move to the main account."}},
        {"orvanta", "Importato %lld movimento.", "Importati %lld movimenti.", {},
            {"Importati 0 movimenti.", "Importato 1 movimento.", "Importati 2 movimenti.", "Importati 1.000 movimenti."},
            {"Imported 0 movements.", "Imported 1 movement.", "Imported 2 movements.", "Imported 1,000 movements."}},
        {"orvanta", "%lld è diventato un giroconto con un altro conto.",
            "%lld sono diventati giroconti con un altro conto.", {},
            {"0 sono diventati giroconti con un altro conto.", "1 è diventato un giroconto con un altro conto.",
                "2 sono diventati giroconti con un altro conto.", "1.000 sono diventati giroconti con un altro conto."},
            {"0 became transfers with another account.", "1 became a transfer with another account.",
                "2 became transfers with another account.", "1,000 became transfers with another account."}},
        {"orvanta", "%lld era già presente ed è stato saltato.", "%lld erano già presenti e sono stati saltati.", {},
            {"0 erano già presenti e sono stati saltati.", "1 era già presente ed è stato saltato.",
                "2 erano già presenti e sono stati saltati.", "1.000 erano già presenti e sono stati saltati."},
            {"0 were already in the book and were skipped.", "1 was already in the book and was skipped.",
                "2 were already in the book and were skipped.", "1,000 were already in the book and were skipped."}},
        {"orvanta", "%lld non era valido e non è stato importato.",
            "%lld non erano validi e non sono stati importati.", {},
            {"0 non erano validi e non sono stati importati.", "1 non era valido e non è stato importato.",
                "2 non erano validi e non sono stati importati.", "1.000 non erano validi e non sono stati importati."},
            {"0 were not valid and were not imported.", "1 was not valid and was not imported.",
                "2 were not valid and were not imported.", "1,000 were not valid and were not imported."}},
        {"orvanta", "Importa %lld movimento", "Importa %lld movimenti", {},
            {"Importa 0 movimenti", "Importa 1 movimento", "Importa 2 movimenti", "Importa 1.000 movimenti"},
            {"Import 0 Movements", "Import 1 Movement", "Import 2 Movements", "Import 1,000 Movements"}},
        {"orvanta", "… e un altro", "… e altri %lld", {},
            {"… e altri 0", "… e un altro", "… e altri 2", "… e altri 1.000"},
            {"… and 0 more", "… and 1 more", "… and 2 more", "… and 1,000 more"}},
        {"orvanta", "%lld riga non importabile", "%lld righe non importabili", {},
            {"0 righe non importabili", "1 riga non importabile", "2 righe non importabili",
                "1.000 righe non importabili"},
            {"0 rows that cannot be imported", "1 row that cannot be imported", "2 rows that cannot be imported",
                "1,000 rows that cannot be imported"}},
        {"orvanta", "Mostra di nuovo quello ignorato (%lld)", "Mostra di nuovo quelli ignorati (%lld)", {},
            {"Mostra di nuovo quelli ignorati (0)", "Mostra di nuovo quello ignorato (1)",
                "Mostra di nuovo quelli ignorati (2)", "Mostra di nuovo quelli ignorati (1.000)"},
            {"Show the ignored ones again (0)", "Show the ignored one again (1)", "Show the ignored ones again (2)",
                "Show the ignored ones again (1,000)"}},
        {"orvanta",
            "Orvanta fa un backup al giorno di movimenti e allegati e tiene l'ultimo. Scegli una cartella nel cloud o "
            "su un disco esterno per averlo anche fuori da questo computer.",
            "Orvanta fa un backup al giorno di movimenti e allegati e tiene gli ultimi %lld. Scegli una cartella nel "
            "cloud o su un disco esterno per averli anche fuori da questo computer.",
            {},
            {"Orvanta fa un backup al giorno di movimenti e allegati e tiene gli ultimi 0. Scegli una cartella nel "
             "cloud o su un disco esterno per averli anche fuori da questo computer.",
                "Orvanta fa un backup al giorno di movimenti e allegati e tiene l'ultimo. Scegli una cartella nel "
                "cloud o su un disco esterno per averlo anche fuori da questo computer.",
                "Orvanta fa un backup al giorno di movimenti e allegati e tiene gli ultimi 2. Scegli una cartella nel "
                "cloud o su un disco esterno per averli anche fuori da questo computer.",
                "Orvanta fa un backup al giorno di movimenti e allegati e tiene gli ultimi 1.000. Scegli una cartella "
                "nel cloud o su un disco esterno per averli anche fuori da questo computer."},
            {"Orvanta backs up movements and attachments once a day and keeps the last 0. Choose a folder in the "
             "cloud or on an external disk to have them off this computer too.",
                "Orvanta backs up movements and attachments once a day and keeps the latest backup. Choose a folder "
                "in the cloud or on an external disk to have it off this computer too.",
                "Orvanta backs up movements and attachments once a day and keeps the last 2. Choose a folder in the "
                "cloud or on an external disk to have them off this computer too.",
                "Orvanta backs up movements and attachments once a day and keeps the last 1,000. Choose a folder in "
                "the cloud or on an external disk to have them off this computer too."}},
        {"orvanta", "%lld giorno", "%lld giorni", {}, {"0 giorni", "1 giorno", "2 giorni", "1.000 giorni"},
            {"0 days", "1 day", "2 days", "1,000 days"}},
        {"orvanta", "%lld byte", "%lld byte", {}, {"0 byte", "1 byte", "2 byte", "1.000 byte"},
            {"0 bytes", "1 byte", "2 bytes", "1,000 bytes"}},
        {"orvanta", "Orvanta: %lld nuovo avviso", "Orvanta: %lld nuovi avvisi", {},
            {"Orvanta: 0 nuovi avvisi", "Orvanta: 1 nuovo avviso", "Orvanta: 2 nuovi avvisi",
                "Orvanta: 1.000 nuovi avvisi"},
            {"Orvanta: 0 new alerts", "Orvanta: 1 new alert", "Orvanta: 2 new alerts", "Orvanta: 1,000 new alerts"}},
    };
    return table;
}

// Texts whose words do not change with the count ("Categorie: 3", "Vedi tutti (3)"): only the grouping.
struct Labelled {
    // The grouping test looks this key up in the "orvanta" domain. The test on the sources
    // compares it with the first text of appText and coreText calls.
    const char* key;
    // In the order of the placeholders and at most four, since the test cuts or fills the list to
    // that length. The count need not come first: in "%@ · %@ · addebiti: %lld · prossimo verso il
    // %@" it is the third.
    std::vector<std::string> arguments; // "#" stands for the count
    // One value is enough here: the words stay the same for any count, so only the separator of
    // the thousands can differ.
    const char* italian; // for 1000
    const char* english;
};

const std::vector<Labelled>& labelledCounts()
{
    // Values other than the count are ready-made texts and pass through unchanged in both
    // languages. That is why the English row for the duration expects "1,000" with the comma of
    // its own grouping but keeps "83,3" as it was given, and why "ogni mese" stays Italian in the
    // English text.
    static const std::vector<Labelled> table = {
        {"Vedi tutti (%lld)", {"#"}, "Vedi tutti (1.000)", "Show All (1,000)"},
        {"Non ci sono ancora mesi precedenti: la spesa variabile è stimata dai giorni già passati di questo mese, "
         "moltiplicata per i giorni che restano (%lld).",
            {"#"},
            "Non ci sono ancora mesi precedenti: la spesa variabile è stimata dai giorni già passati di questo mese, "
            "moltiplicata per i giorni che restano (1.000).",
            "There are no previous months yet: variable spending is estimated from the days already gone this "
            "month, multiplied by the days left (1,000)."},
        {"Categorie: %lld", {"#"}, "Categorie: 1.000", "Categories: 1,000"},
        {"Avvisi attivi: %lld", {"#"}, "Avvisi attivi: 1.000", "Active alerts: 1,000"},
        {"Movimenti spostati in una nuova categoria: %lld.", {"#"}, "Movimenti spostati in una nuova categoria: 1.000.",
            "Movements moved to a new category: 1,000."},
        {"Durata in mesi: %lld (anni: %@)", {"#", "83,3"}, "Durata in mesi: 1.000 (anni: 83,3)",
            "Duration in months: 1,000 (years: 83,3)"},
        {"Risparmio accumulato nei prossimi 12 mesi, dalla media dei mesi passati (mesi considerati: %lld).", {"#"},
            "Risparmio accumulato nei prossimi 12 mesi, dalla media dei mesi passati (mesi considerati: 1.000).",
            "Savings accumulated over the next 12 months, from the average of the past months (months considered: "
            "1,000)."},
        {"Abbonamenti: %lld · %@ al mese · %@ all'anno", {"#", "5 €", "60 €"}, "Abbonamenti: 1.000 · 5 € al mese · 60 € all'anno",
            "Subscriptions: 1,000 · 5 € a month · 60 € a year"},
        {"%@ · %@ · addebiti: %lld · prossimo verso il %@", {"ogni mese", "Casa", "#", "5 apr"},
            "ogni mese · Casa · addebiti: 1.000 · prossimo verso il 5 apr",
            "ogni mese · Casa · charges: 1,000 · next around 5 apr"},
    };
    return table;
}

// Texts with an integer that is not a count: a day of the month, a row, a column, an instalment's
// number, a format version, a position in a file, a size limit.
const std::set<std::string>& notCounts()
{
    // Keys are compared whole, never as parts of a longer text: "%lld" covers only a text made of
    // that placeholder alone, and "%lld movimento" would still be reported. A reworded text has to
    // be reworded here as well, or the test on the sources fails.
    static const std::set<std::string> keys = {
        "%lld", // an instalment's number
        "È passato il giorno dello stipendio (il %lld): non l'hai ancora registrato questo mese.",
        "ogni mese, il giorno %lld",
        "Riga %lld: %@",
        "Colonna %lld",
        "Il file dei movimenti viene da una versione più recente di Orvanta (formato %lld).",
        "I dati non sono in formato JSON valido (carattere %lld).",
        "«%@» supera i %lld MB.",
        "%@ (%lld)", // a row's place among rows of one name
    };
    return keys;
}

// Builds the text in two steps: the lookup picks the form for the count in the current language,
// then the substitution writes the count and the further value into it. In Italian, "%lld
// movimento" with 1000 first becomes "%lld movimenti" and then "1.000 movimenti". A Language scope
// must be alive, as both the form and the grouping depend on it.
QString counted(const Counted& c, long long count)
{
    const std::string form = lookupTextN(c.domain, c.singular, c.plural, count);
    std::string text;
    // The length of a braced list is fixed in the code, so a row without further values and a row
    // with one need separate calls. A second value would need a case of its own, and a higher
    // limit in the test's assertion.
    switch (c.others.size()) {
    case 0:
        text = substituteCounted(form, count, {});
        break;
    default:
        text = substituteCounted(form, count, {c.others[0]});
        break;
    }
    return QString::fromStdString(text);
}

// Each row is tried with the four counts in each language. SCOPED_TRACE adds the row's plural form
// to a failure, and the message adds the language and the count, so a wrong text can be found in
// the table without a debugger.
TEST(CountedTexts, SingularAndPluralInBothLanguagesWithGrouping)
{
    for (const auto& [language, locale] : {std::pair {"it", "it_IT"}, std::pair {"en", "en_US"}}) {
        // Built inside the loop, so the Italian scope has restored the earlier language and locale
        // before the English one saves them.
        Language scope(language, locale);
        for (const Counted& c : countedTexts()) {
            SCOPED_TRACE(c.plural);
            // Stops the test at once, since counted() would leave out a second value and the
            // comparison below would then fail for the wrong reason.
            ASSERT_LE(c.others.size(), 1u);
            for (std::size_t i = 0; i < counts.size(); ++i) {
                // The language is a plain character pointer here; turning it into a string makes
                // the comparison look at the letters and not at the address.
                const char* expected = std::string(language) == "it" ? c.italian[i] : c.english[i];
                EXPECT_EQ(counted(c, counts[i]), QString::fromUtf8(expected)) << language << " " << counts[i];
            }
            // The application's lookup gives the same.
            if (std::string(c.domain) == "orvanta" && c.others.empty()) {
                // Limited to rows of the application's domain without further values, because this
                // call passes the two forms and the count and nothing else.
                EXPECT_EQ(appTextN(c.singular, c.plural, 1000), counted(c, 1000));
            }
        }
    }
}

// The words are fixed, so the ordinary lookup is used, without a plural form, and the grouping has
// to come from countArg. For "Categorie: %lld" the count goes in as countArg(1000), giving
// "Categorie: 1.000" in Italian and "Categories: 1,000" in English.
TEST(CountedTexts, CountsInTextsThatDoNotChangeWithThemAreGrouped)
{
    for (const auto& [language, locale] : {std::pair {"it", "it_IT"}, std::pair {"en", "en_US"}}) {
        Language scope(language, locale);
        for (const Labelled& l : labelledCounts()) {
            SCOPED_TRACE(l.key);
            std::vector<TextArgument> a;
            // "#" is replaced by the count as a countArg; the other values go in as plain texts,
            // so they are not formatted again.
            for (const std::string& argument : l.arguments)
                a.push_back(argument == "#" ? countArg(1000) : TextArgument(argument));
            // The call below always names four arguments, so a shorter list is filled with empty
            // texts. "Vedi tutti (%lld)" has one placeholder and leaves the other three unused. A
            // fifth argument would be cut off here, so a row that needs one needs a longer call
            // too.
            a.resize(4, std::string());
            EXPECT_EQ(QString::fromStdString(substitute(lookupText("orvanta", l.key), {a[0], a[1], a[2], a[3]})),
                QString::fromUtf8(std::string(language) == "it" ? l.italian : l.english));
        }
    }
}

// After each percent sign, skips digits, "$" and "l", then looks at the letter that ends the
// placeholder. "%lld" ends at "d" and counts as an integer, and so would "%2$lld"; "%2$@" ends at
// "@" and does not. One integer anywhere in the key is enough.
bool hasIntegerPlaceholder(const std::string& key)
{
    // The search goes on two characters further, past the percent sign and the character after it.
    // In "%%d" the second sign is thus not taken for the start of a placeholder: the next search
    // begins at "d" and finds nothing. When the step goes past the end, find returns npos and the
    // loop stops.
    for (std::size_t at = key.find('%'); at != std::string::npos; at = key.find('%', at + 2)) {
        std::size_t i = at + 1;
        // The texts hold letters beyond ASCII, whose bytes can be negative as char. isdigit is
        // defined only for unsigned char values and EOF, hence the cast.
        while (i < key.size() && (std::isdigit(static_cast<unsigned char>(key[i])) || key[i] == '$' || key[i] == 'l'))
            ++i;
        // The length is checked again because the skipping can reach the end, as with a key whose
        // last character is a percent sign.
        if (i < key.size() && (key[i] == 'd' || key[i] == 'i' || key[i] == 'u'))
            return true;
    }
    return false;
}

// Compares the tables with the calls that textCalls finds in the sources. Counted texts are
// checked both ways: a call without a row fails, and so does a row without a call. For the other
// two lists only the calls are checked, so a key that stays there after its text is gone goes
// unreported.
TEST(CountedTexts, TheTablesNameEveryTextWithAnIntegerInTheSources)
{
    // Both forms together make the entry, so a call that shares only its singular or only its
    // plural with a row is still reported. The domain is not part of it.
    std::set<std::pair<std::string, std::string>> listed;
    for (const Counted& c : countedTexts())
        listed.emplace(c.singular, c.plural);
    // Gathers the pairs of both functions before the reverse check below, since a row is normally
    // used by just one of them.
    std::set<std::pair<std::string, std::string>> used;
    for (const char* function : {"appTextN", "coreTextN"})
        for (const test::TextCall& call : test::textCalls(function, true)) {
            used.emplace(call.first, call.second);
            EXPECT_TRUE(listed.contains({call.first, call.second}))
                << call.where << ": a counted text without its line in the table: «" << call.first << "» / «"
                << call.second << "»";
        }
    for (const auto& [singular, plural] : listed)
        EXPECT_TRUE(used.contains({singular, plural})) << "no longer in the sources: «" << plural << "»";

    std::set<std::string> labelled;
    for (const Labelled& l : labelledCounts())
        labelled.insert(l.key);
    for (const char* function : {"appText", "coreText"})
        for (const test::TextCall& call : test::textCalls(function, false)) {
            // A text without an integer cannot show a count this way, so it needs no place in
            // either list.
            if (!hasIntegerPlaceholder(call.first))
                continue;
            if (labelled.contains(call.first)) {
                // The check is made on the source text: the characters "countArg(" must stand in
                // call.rest. A plain number would compile to a text without the separator that the
                // table promises.
                EXPECT_NE(call.rest.find("countArg("), std::string::npos)
                    << call.where << ": «" << call.first << "» takes its count grouped, through countArg";
            } else {
                // Reached only by keys outside the labelled table. If a key stood in both lists,
                // the table would win and countArg would be required.
                EXPECT_TRUE(notCounts().contains(call.first))
                    << call.where << ": «" << call.first
                    << "» has an integer: a count goes through appTextN / coreTextN (or, when no word changes "
                       "with it, countArg and the table of such texts); anything else belongs in notCounts()";
            }
        }
}

} // namespace
