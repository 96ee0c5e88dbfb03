// Standard output through one large buffer, written with write(2): long outputs (split, stream)
// cost no allocation per line, and a reader that went away (EPIPE) stops them quietly. Text
// goes into the buffer through a TWriter, which checks the room left before every write.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>

#include "AddressBits.h"

/// A number as a piece of TWriter::Put: its decimal digits.
struct TDecimal {
    std::uint64_t Value;
};

/// The base of a piece of TWriter::Put of its own type, which says its room and writes itself.
struct TPiece {};

class TOutput {
public:
    /// Buffers up to Capacity bytes before writing them to fd.
    explicit TOutput(int fd);
    /// Keeps everything in memory, growing as needed: a scratch text read back by Text().
    TOutput();
    TOutput(const TOutput&) = delete;
    TOutput& operator=(const TOutput&) = delete;

    static constexpr std::size_t Capacity = std::size_t{1} << 20;

    /// Appends text through a TWriter.
    void Append(std::string_view text);

    /// Writes what is buffered. After a failure the rest is dropped.
    void Flush();
    /// Something is buffered and not yet written.
    bool Pending() const noexcept { return FUsed != 0; }
    /// What an in-memory output holds, and emptying it.
    std::string_view Text() const noexcept { return {FBuffer.get(), FUsed}; }
    void Clear() noexcept { FUsed = 0; }
    /// The errno of a failed write, 0 before any.
    int Error() const noexcept { return FError; }
    /// Writing failed for another reason than a reader that went away (a full disk, ...).
    bool Failed() const noexcept { return FFailed; }
    /// Nothing more is written: the reader closed its end (EPIPE) or writing failed.
    bool Stopped() const noexcept { return FReaderGone || FFailed; }

private:
    friend class TWriter;

    char* End() const noexcept { return FBuffer.get() + FSize; }
    char* Written() const noexcept { return FBuffer.get() + FUsed; }
    /// Keeps what was written up to end; then makes room for at least size more bytes: writes
    /// the buffer out, and grows it for a text longer than it.
    void MakeRoom(char* end, std::size_t size);
    void Commit(char* end) noexcept { FUsed = static_cast<std::size_t>(end - FBuffer.get()); }

    int FFd;
    int FError = 0;
    std::size_t FSize = Capacity;
    std::size_t FUsed = 0;
    std::unique_ptr<char[]> FBuffer;
    bool FReaderGone = false;
    bool FFailed = false;
};

/// Writes into a TOutput's buffer where it was left: every write first checks the room left
/// and makes more when the text does not fit. What was written is kept when it ends; while it
/// lives, the output is written through it alone.
class TWriter {
public:
    explicit TWriter(TOutput& out) noexcept : FOut(out), FNext(out.Written()), FEnd(out.End()) {}
    ~TWriter() { FOut.Commit(FNext); }
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    /// Writes pieces one after another: texts (std::string_view; a literal as "..."sv, so its
    /// length is known where it is copied), the core's short texts, numbers (TDecimal) and
    /// single characters.
    /// The room for all of them, known from their types and lengths, is checked once.
    template <class... Pieces> [[gnu::always_inline]] void Put(const Pieces&... pieces) {
        Reserve((RoomFor(pieces) + ...));
        (Copy(pieces), ...);
    }

    /// A number in decimal, by std::to_chars into the room checked for its longest text;
    /// returns how many digits it wrote.
    std::size_t PutNumber(std::uint64_t number) {
        Reserve(MaxDigits);
        char* const start = FNext;
        FNext = std::to_chars(start, start + MaxDigits, number).ptr;
        return static_cast<std::size_t>(FNext - start);
    }
    /// An address dotted, written straight into the buffer rather than made aside and copied;
    /// returns how many bytes it wrote.
    std::size_t PutDotted(std::uint32_t address) {
        Reserve(LongestDottedText);
        char* const start = FNext;
        FNext = WriteDotted(start, address);
        return static_cast<std::size_t>(FNext - start);
    }
    /// Spaces; a short run as a copy of fixed size, of which count bytes count.
    void PutSpaces(std::size_t count) {
        static constexpr char Spaces[] = "                                ";
        constexpr std::size_t Copied = sizeof Spaces - 1;
        if (count > Copied) {
            Reserve(count);
            std::memset(FNext, ' ', count);
        } else {
            Reserve(Copied);
            std::memcpy(FNext, Spaces, Copied);
        }
        FNext += count;
    }

    static constexpr std::size_t MaxDigits = 20; ///< of a 64-bit number

    /// The room a piece may take, and copying it to at, into room checked for it: returns
    /// where it ended. A piece of another type (a TPiece) says both itself, by Room() and
    /// WriteTo(at).
    static constexpr std::size_t RoomFor(std::string_view text) noexcept { return text.size(); }
    // A character array is no text: is its last character part of it or not? Say it with a
    // std::string_view.
    template <std::size_t Size> static std::size_t RoomFor(const char (&)[Size]) = delete;
    template <std::size_t Capacity>
    static constexpr std::size_t RoomFor(const TShortText<Capacity>&) noexcept {
        return Capacity;
    }
    static constexpr std::size_t RoomFor(char) noexcept { return 1; }
    static constexpr std::size_t RoomFor(TDecimal) noexcept { return MaxDigits; }
    template <class Piece, std::enable_if_t<std::is_base_of_v<TPiece, Piece>, int> = 0>
    static constexpr std::size_t RoomFor(const Piece& piece) noexcept {
        return piece.Room();
    }

    static char* Place(char* at, std::string_view text) noexcept {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }
    // The whole array, a copy of fixed size, of which Size bytes count; the rest is written
    // over next.
    template <std::size_t Capacity>
    static char* Place(char* at, const TShortText<Capacity>& text) noexcept {
        std::memcpy(at, text.Text, Capacity);
        return at + text.Size;
    }
    static char* Place(char* at, char c) noexcept {
        *at = c;
        return at + 1;
    }
    static char* Place(char* at, TDecimal number) noexcept {
        return std::to_chars(at, at + MaxDigits, number.Value).ptr;
    }
    template <class Piece, std::enable_if_t<std::is_base_of_v<TPiece, Piece>, int> = 0>
    static char* Place(char* at, const Piece& piece) noexcept {
        return piece.WriteTo(at);
    }

private:
    template <class Piece> void Copy(const Piece& piece) noexcept { FNext = Place(FNext, piece); }

    void Reserve(std::size_t size) {
        if (size > static_cast<std::size_t>(FEnd - FNext)) {
            FOut.MakeRoom(FNext, size);
            FNext = FOut.Written();
            FEnd = FOut.End();
        }
    }

    TOutput& FOut;
    char* FNext;
    char* FEnd;
};
