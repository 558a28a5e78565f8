#pragma once

// The XML access layer over TinyXML: documents own their trees, lookups answer null wrappers or
// zero values, nothing throws or logs.
#include "TiCPP/Document.h"
#include "TiCPP/Element.h"
