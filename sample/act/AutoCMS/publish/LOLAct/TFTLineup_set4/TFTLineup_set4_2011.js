define(function(){return {"line_id":"2011","line_name":"玄甲斗士"};});/* zandrel offline sample */
