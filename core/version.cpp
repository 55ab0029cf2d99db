namespace orvanta { const char* coreVersion() { return "0.1"; } }
