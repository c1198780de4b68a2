// A core header that names a product without including it.
struct ZuvStore;
