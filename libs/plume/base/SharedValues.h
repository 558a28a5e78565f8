#pragma once

namespace plume {

struct CxForm;
struct Matrix;
class String;

// The values every character and control tag shares until it has its own; one each, never freed.
const CxForm& identityCxForm();
const Matrix& identityMatrix();
// The permanent empty string: the name of a character without one.
const String& emptyPermanentString();

} // namespace plume
