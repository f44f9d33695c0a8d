// What the records tests share: copybooks written in fixed form from plain
// lines, the tables of a set found in the source tree, and a decoder or
// encoder run over a whole input in pieces of a given size.
#ifndef RECORDS_FIXTURE_H
#define RECORDS_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Records.h"
#include "support/Environment.h"
#include "support/SourceTree.h"

namespace records_test {

using Bytes = std::vector<unsigned char>;

constexpr int kEbcdicUs = 20;   // EBCDIC-PV-US, IBM037
constexpr int kAsciiUs = 5;     // ASCII-PV-US
constexpr int kJapanese = 34;   // IBM-930, EBCDIC with shift bytes

// The tables come from the source tree.
inline v4records::SetTables Tables(int set) {
  zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles());
  const v4records::SetTables tables = v4records::LoadSetTables(set);
  EXPECT_NE(tables.forward, nullptr) << "set " << set;
  EXPECT_NE(tables.inverse, nullptr) << "set " << set;
  return tables;
}

// Each line put in columns 8-72, after a sequence number and a blank indicator.
inline std::string FixedForm(const std::vector<std::string>& lines) {
  std::string text;
  int number = 0;
  for (const std::string& line : lines) {
    number += 10;
    std::string sequence = std::to_string(number);
    sequence.insert(0, 6 - sequence.size(), '0');
    text += sequence + " " + line + "\n";
  }
  return text;
}

inline v4records::Layout LayoutOf(const std::vector<std::string>& lines) {
  const v4records::CopybookResult result = v4records::ParseCopybook(FixedForm(lines), "TEST.cpy");
  EXPECT_TRUE(result.ok) << result.message;
  return result.layout;
}

struct DecodeRun {
  v4records::RecordsStatus status;
  std::string text;
  v4records::RecordsProblem error;
  v4records::RecordsProblem firstBad;
  v4records::RecordsCounts counts;
};

inline DecodeRun Decode(const v4records::Layout& layout, const v4records::SetTables& set, const Bytes& bytes,
                        v4records::DecodeSettings settings = {}, size_t piece = 1 << 20) {
  v4records::RecordDecoder decoder(layout, set, settings);
  DecodeRun run;
  for (size_t at = 0; at < bytes.size() && decoder.status() == v4records::RecordsStatus::Ok; at += piece) {
    const size_t size = std::min(piece, bytes.size() - at);
    decoder.Feed(bytes.data() + at, size, run.text);
  }
  decoder.Finish(run.text);
  run.status = decoder.status();
  run.error = decoder.error();
  run.firstBad = decoder.firstBadField();
  run.counts = decoder.counts();
  return run;
}

struct EncodeRun {
  v4records::RecordsStatus status;
  Bytes bytes;
  v4records::RecordsProblem error;
  v4records::RecordsCounts counts;
};

inline EncodeRun Encode(const v4records::Layout& layout, const v4records::SetTables& set, const std::string& text,
                        v4records::EncodeSettings settings = {}, size_t piece = 1 << 20) {
  v4records::RecordEncoder encoder(layout, set, settings);
  std::string out;
  for (size_t at = 0; at < text.size() && encoder.status() == v4records::RecordsStatus::Ok; at += piece) {
    encoder.Feed(text.data() + at, std::min(piece, text.size() - at), out);
  }
  encoder.Finish(out);
  EncodeRun run;
  run.status = encoder.status();
  run.bytes.assign(out.begin(), out.end());
  run.error = encoder.error();
  run.counts = encoder.counts();
  return run;
}

}  // namespace records_test

#endif
