/*
 * Writes contact drafts as vCard text. NewVCardText builds a fresh 3.0 card, and RewriteCard edits
 * one card inside a file's bytes. Each property is first gathered into a Line, then serialized by
 * Write in the card's form: 2.1 gets bare type names and quoted-printable for values that are not
 * plain ASCII, while 3.0 and 4.0 get TYPE lists and folded lines. RewriteCard compares the draft
 * with DraftOf(ContactOf(card)) and rewrites only the properties whose values differ. It copies
 * every other byte from the [begin, end) ranges the parser recorded, and inserts missing
 * properties after the last property line.
 */
#include "monitor/phonebook/contacts/VCardWriter.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace contacts {
namespace {

enum class Form { V21, V30, V40 };

// Only the exact text "2.1" is the older form, and any version starting with "4" is 4.0;
// everything else, including "" and "3.0", is written as 3.0.
Form FormOf(const VCard& card) {
    if (card.version == "2.1") return Form::V21;
    if (card.version.rfind("4", 0) == 0) return Form::V40;
    return Form::V30;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// True only for printable ASCII (32 to 126), so a line end or any UTF-8 byte makes a 2.1 value
// need quoted-printable; empty text counts as plain.
bool Plain(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 32 && u < 127;
    });
}

// Each byte outside 33..126, and "=", becomes "=" and two upper-case hex digits, high nibble
// first: "é" as UTF-8 C3 A9 gives "=C3=A9" and a newline gives "=0A". No soft line breaks are
// added, so the value stays on one line.
std::string QuotedPrintable(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 33 && u <= 126 && c != '=') {
            out += c;
        } else if (c == ' ') {
            out += ' ';
        } else {
            out += '=';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

// One property written in the card's form. value is already escaped for
// the newer forms (text or structured); params hold NAME=values, types
// separately.
struct Line {
    std::string group, name;
    // Kept as ordered pairs so the head lists parameters in the order they were added; types stay
    // apart because each form writes them differently.
    std::vector<std::pair<std::string, std::vector<std::string>>> params;
    std::vector<std::string> types;
    std::string value;  // escaped
    // In 2.1 this is what Plain tests; it is also what gets encoded, except for N, ADR and ORG.
    std::string raw;    // unescaped, for the older form's encoding
};

// In 2.1, types {"work","voice"} give "TEL;WORK;VOICE:…", and each parameter value gets its own
// NAME=value.
std::string Write(const Line& line, Form form) {
    std::string head = line.group.empty() ? line.name : line.group + "." + line.name;
    std::string value = line.value;
    if (form == Form::V21) {
        for (const std::string& t : line.types) head += ";" + Upper(t);
        for (const auto& [name, values] : line.params)
            for (const std::string& v : values) head += ";" + name + "=" + v;
        // The older form has no backslash escapes for line ends: those
        // values, and any outside ASCII, go quoted-printable in UTF-8.
        if (!Plain(line.raw)) {
            head += ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE";
            // Structured values are encoded from their escaped form so the unescaped ";" between
            // components still separates them.
            value = QuotedPrintable(line.name == "N" || line.name == "ADR" || line.name == "ORG" ? line.value : line.raw);
        }
        // Quoted-printable lines are not folded with a blank.
        return head + ":" + value + "\r\n";
    }
    // In 3.0 and 4.0, TYPE goes first with its values joined by commas: upper case in 3.0, lower
    // in 4.0 (TYPE=work,voice).
    std::vector<std::pair<std::string, std::vector<std::string>>> params = line.params;
    if (!line.types.empty()) {
        std::vector<std::string> types;
        for (const std::string& t : line.types) types.push_back(form == Form::V40 ? Lower(t) : Upper(t));
        params.insert(params.begin(), {"TYPE", types});
    }
    for (const auto& [name, values] : params) {
        head += ";" + name + "=";
        for (std::size_t i = 0; i < values.size(); ++i) head += (i ? "," : "") + values[i];
    }
    return FoldLine(head + ":" + value);
}

// Each part is escaped and the parts are joined with bare ";": {"Doe","Jane","","",""} gives
// "Doe;Jane;;;".
std::string Structured(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ";" : "") + EscapeText(parts[i]);
    return out;
}

// No group, parameters or types; the escaped value is written in the newer forms, and the raw one
// is encoded in 2.1.
Line TextLine(const std::string& name, const std::string& text) { return {"", name, {}, {}, EscapeText(text), text}; }

// The names of a full name: the last word is the family name.
std::vector<std::string> NameParts(const std::string& fullName) {
    // The text is split at its last blank, so "Jane Q Doe" gives family "Doe" and given "Jane Q".
    // A name with no blank, or an empty one, fills only the family part.
    const auto blank = fullName.find_last_of(' ');
    if (blank == std::string::npos) return {fullName, "", "", "", ""};
    return {fullName.substr(blank + 1), fullName.substr(0, blank), "", "", ""};
}

Line NameLine(const std::string& fullName) {
    const std::vector<std::string> parts = NameParts(fullName);
    return {"", "N", {}, {}, Structured(parts), fullName};
}

Line AddressLine(const ContactAddress& a, std::vector<std::string> types) {
    // The first two of the seven ADR components stay empty. The joined raw text only decides
    // whether 2.1 needs encoding, since ADR encodes its escaped value.
    const std::vector<std::string> parts{"", "", a.street, a.city, a.state, a.zip, a.country};
    return {"", "ADR", {}, std::move(types), Structured(parts), a.street + a.city + a.state + a.zip + a.country};
}

std::vector<std::string> NumberTypes(PhoneField field, bool pref) {
    std::vector<std::string> types = TypesOf(field);
    // "pref" is added once, and only when the field's own types lack it.
    if (pref && std::find(types.begin(), types.end(), "pref") == types.end()) types.push_back("pref");
    return types;
}

// The params of a property written again, without what the rewrite
// decides itself (encoding, character set, types, value kind).
std::vector<std::pair<std::string, std::vector<std::string>>> KeptParams(const VCardProperty& p) {
    // The kept parameters come out in the map's order of names. The dropped ones are set again by
    // Write and NumberLine.
    std::vector<std::pair<std::string, std::vector<std::string>>> kept;
    for (const auto& [name, values] : p.params)
        if (name != "ENCODING" && name != "CHARSET" && name != "TYPE" && name != "VALUE" && name != "PREF")
            kept.emplace_back(name, values);
    return kept;
}

// old is the TEL being replaced, or nullptr for a new number; oldKind is the field that number had
// before.
Line NumberLine(const ContactDraft::Number& n, Form form, const VCardProperty* old, PhoneField oldKind) {
    Line line{"", "TEL", {}, {}, EscapeText(n.text), n.text};
    if (old) {
        line.group = old->group;
        line.params = KeptParams(*old);
    }
    // Preferred whether pref came as a TYPE value or as a PREF parameter, since Types folds both
    // into "pref".
    const bool pref = old && old->Types().count("pref");
    // When the field is unchanged, a preference written as a PREF parameter goes back as that
    // parameter, not as a type, so the line keeps its form.
    if (old && n.field == oldKind) {
        // The kind stays: the types stay as they were written.
        for (const std::string& t : old->Types())
            if (t != "pref" || !old->params.count("PREF")) line.types.push_back(t);
        if (old->params.count("PREF")) line.params.emplace_back("PREF", old->params.at("PREF"));
    } else {
        line.types = NumberTypes(n.field, pref || n.field == PhoneField::Primary);
    }
    // 4.0 numbers are marked as text values, not tel: URIs.
    if (form == Form::V40) line.params.emplace_back("VALUE", std::vector<std::string>{"text"});
    return line;
}

}  // namespace

ContactDraft DraftOf(const Contact& contact) {
    ContactDraft d;
    d.fullName = contact.fullName;
    d.company = contact.company;
    // Each number keeps only the first of its fields, the one RewriteCard compares against and
    // keeps for unchanged kinds.
    for (const ContactNumber& n : contact.numbers) d.numbers.push_back({n.fields.front(), n.text});
    d.address = contact.mailing;
    d.email = contact.email;
    d.notes = contact.notes;
    return d;
}

// Always version 3.0 with CR LF. FN and N are written even for an empty name, numbers with empty
// text are skipped, and EMAIL is typed "internet".
std::string NewVCardText(const ContactDraft& draft, const std::string& uid) {
    const Form form = Form::V30;
    std::string out = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    out += Write({"", "PRODID", {}, {}, "-//Quorvane Software//Quorvane Verasco//EN", ""}, form);
    out += Write(TextLine("UID", uid), form);
    out += Write(TextLine("FN", draft.fullName), form);
    out += Write(NameLine(draft.fullName), form);
    if (!draft.company.empty()) out += Write({"", "ORG", {}, {}, EscapeText(draft.company), draft.company}, form);
    for (const ContactDraft::Number& n : draft.numbers)
        if (!n.text.empty()) out += Write(NumberLine(n, form, nullptr, n.field), form);
    if (!draft.address.Empty()) out += Write(AddressLine(draft.address, {}), form);
    if (!draft.email.empty()) out += Write({"", "EMAIL", {}, {"internet"}, EscapeText(draft.email), draft.email}, form);
    if (!draft.notes.empty()) out += Write(TextLine("NOTE", draft.notes), form);
    out += "END:VCARD\r\n";
    return out;
}

std::string RewriteCard(std::string_view fileBytes, const VCard& card, const ContactDraft& draft) {
    const Form form = FormOf(card);
    const Contact before = ContactOf(card);
    const ContactDraft was = DraftOf(before);
    const VCardProperty* mailing = MailingAddressProperty(card);
    const VCardProperty* fn = card.First("FN");
    const VCardProperty* n = card.First("N");
    const VCardProperty* org = card.First("ORG");
    const VCardProperty* email = card.First("EMAIL");
    const VCardProperty* note = card.First("NOTE");
    const bool nameChanged = draft.fullName != was.fullName;
    // A card written with LF alone (as most Linux address books write
    // them) gets its new lines the same way, so the file keeps one kind.
    const std::size_t firstEnd = fileBytes.find('\n', card.begin);
    // Only the first line end after BEGIN is checked. The firstEnd == 0 test keeps the index from
    // going before the start of the bytes.
    const bool lfAlone = firstEnd != std::string_view::npos && (firstEnd == 0 || fileBytes[firstEnd - 1] != '\r');
    const auto write = [&](const Line& line) {
        std::string text = Write(line, form);
        if (lfAlone) text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    };

    // Everything before the card is copied unchanged. cursor marks the end of the last byte copied
    // or dropped.
    std::string out(fileBytes.substr(0, card.begin));
    std::size_t cursor = card.begin;
    std::size_t tel = 0;
    std::vector<std::string> added;
    for (const VCardProperty& p : card.properties) {
        // The bytes between properties (the BEGIN line, lines that are not properties, nested
        // cards) are copied as they are.
        out.append(fileBytes.substr(cursor, p.begin - cursor));
        cursor = p.end;
        const std::string kept(fileBytes.substr(p.begin, p.end - p.begin));
        std::optional<Line> replaced;
        bool removed = false;
        // Pointer identity means only the first FN, N, ORG, EMAIL and NOTE are compared; later
        // duplicates are copied unchanged.
        if (&p == fn && nameChanged) {
            replaced = TextLine("FN", draft.fullName);
        } else if (&p == n && nameChanged) {
            replaced = NameLine(draft.fullName);
        } else if (&p == org && draft.company != was.company) {
            // Only the company component is replaced and any units after it stay. "Acme;Sales"
            // with an empty company is rewritten as ";Sales", not removed.
            std::vector<std::string> parts = p.Components();
            if (parts.empty()) parts.emplace_back();
            parts[0] = draft.company;
            removed = draft.company.empty() && parts.size() == 1;
            replaced = Line{p.group, "ORG", KeptParams(p), {}, Structured(parts), draft.company};
        } else if (p.name == "TEL") {
            // The i-th TEL of the card is paired with the i-th number of the old and new drafts. A
            // line is rewritten only when its text or field changed, and dropped when the new text
            // is empty.
            const std::size_t i = tel++;
            if (i < draft.numbers.size() && i < was.numbers.size() &&
                (draft.numbers[i].text != was.numbers[i].text || draft.numbers[i].field != was.numbers[i].field)) {
                removed = draft.numbers[i].text.empty();
                replaced = NumberLine(draft.numbers[i], form, &p, was.numbers[i].field);
            }
        } else if (&p == mailing && !(draft.address.street == was.address.street && draft.address.city == was.address.city &&
                                      draft.address.state == was.address.state && draft.address.zip == was.address.zip &&
                                      draft.address.country == was.address.country)) {
            // An emptied address removes the line; otherwise its group, other parameters and types
            // are kept.
            removed = draft.address.Empty();
            Line line = AddressLine(draft.address, {});
            line.group = p.group;
            line.params = KeptParams(p);
            for (const std::string& t : p.Types()) line.types.push_back(t);
            replaced = line;
        } else if (&p == email && draft.email != was.email) {
            removed = draft.email.empty();
            Line line = TextLine("EMAIL", draft.email);
            line.group = p.group;
            line.params = KeptParams(p);
            for (const std::string& t : p.Types()) line.types.push_back(t);
            replaced = line;
        } else if (&p == note && draft.notes != was.notes) {
            removed = draft.notes.empty();
            replaced = TextLine("NOTE", draft.notes);
        }
        // cursor has already moved past the property, so skipping here drops its bytes.
        if (removed) continue;
        out += replaced ? write(*replaced) : kept;
    }
    // What the card did not have yet.
    if (!fn && !draft.fullName.empty()) added.push_back(write(TextLine("FN", draft.fullName)));
    // N is added only when the name changed, and never in 4.0.
    if (!n && nameChanged && form != Form::V40) added.push_back(write(NameLine(draft.fullName)));
    if (!org && !draft.company.empty()) added.push_back(write(TextLine("ORG", draft.company)));
    // Numbers past the card's old count are new ones. Their lines are built with no old property,
    // so their types come from their field.
    for (std::size_t i = was.numbers.size(); i < draft.numbers.size(); ++i)
        if (!draft.numbers[i].text.empty())
            added.push_back(write(NumberLine(draft.numbers[i], form, nullptr, draft.numbers[i].field)));
    if (!mailing && !draft.address.Empty()) added.push_back(write(AddressLine(draft.address, {})));
    if (!email && !draft.email.empty()) added.push_back(write(TextLine("EMAIL", draft.email)));
    if (!note && !draft.notes.empty()) added.push_back(write(TextLine("NOTE", draft.notes)));
    // The END line, and what follows the card.
    const std::size_t endLine = card.properties.empty() ? cursor : card.properties.back().end;
    out.append(fileBytes.substr(cursor, endLine - cursor));
    for (const std::string& line : added) out += line;
    out.append(fileBytes.substr(endLine));
    return out;
}

}  // namespace contacts
