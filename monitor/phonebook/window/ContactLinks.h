#pragma once
// The addresses a contact's e-mail and web icons open. A stored text never
// decides what kind of thing is opened: the web icon opens only an http or
// https page, the mail icon only a new message to the stored address.
#include <optional>
#include <string>

namespace phonebookwindow {

// The web address as an encoded http or https address; a text without a
// scheme is taken as an http address ("www.example.com"). nullopt for any
// other scheme or a text that is no address.
std::optional<std::string> WebAddressUrl(const std::string& text);
// "mailto:" and the address with every character but letters, digits,
// "-", ".", "_", "~" and "@" percent-encoded, so "?" or "&" in the stored
// text can add no header or attachment. nullopt for an empty address or
// one with control characters.
std::optional<std::string> MailtoUrl(const std::string& address);

}  // namespace phonebookwindow
