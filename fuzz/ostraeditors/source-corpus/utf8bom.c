// 日本
if (x) return;
